import QtQuick
import Quendra.Ui

// A decoded picture scaled to fill its bounds, centred, with what overflows clipped.
Item {
    id: root

    property alias image: picture.image

    clip: true

    ImagePicture {
        id: picture
        readonly property real scaleToFill: PictureScale.fill(Qt.size(root.width, root.height), pictureSize)
        anchors.centerIn: parent
        width: pictureSize.width * scaleToFill
        height: pictureSize.height * scaleToFill
    }
}
