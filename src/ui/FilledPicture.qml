import QtQuick
import Quendra.Ui

// A decoded picture scaled to fill its bounds, centred, with what overflows clipped.
Item {
    id: root

    property alias image: picture.image

    clip: true

    ImagePicture {
        id: picture
        readonly property real scaleToFill: pictureSize.width > 0 && pictureSize.height > 0
            ? Math.max(root.width / pictureSize.width, root.height / pictureSize.height) : 0
        anchors.centerIn: parent
        width: pictureSize.width * scaleToFill
        height: pictureSize.height * scaleToFill
    }
}
