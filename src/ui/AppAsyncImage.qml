import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quendra.Ui

// A picture from a URL on a "grey06" placeholder: a spinner while it loads, a reload button
// after a failure, and the picture filling the area (it may reach past it; nothing clips).
Item {
    id: root

    property var url: undefined
    readonly property string imageState: loader.state

    AsyncImageLoader {
        id: loader
        url: root.url
    }

    Component.onCompleted: loader.appear()
    onVisibleChanged: if (visible) loader.appear()

    Rectangle {
        anchors.fill: parent
        color: Colors.grey06
    }

    BusyIndicator {
        objectName: "spinner"
        Accessible.name: qsTr("Loading")
        anchors.centerIn: parent
        visible: loader.state === "loading"
        running: visible
    }

    T.AbstractButton {
        objectName: "reloadButton"
        Accessible.name: qsTr("Reload")
        anchors.centerIn: parent
        visible: loader.state === "failed"
        width: 44
        height: 44
        onClicked: loader.loadImage()

        contentItem: Image {
            source: "image://asset/reload"
            sourceSize.width: 96
            sourceSize.height: 96
            fillMode: Image.PreserveAspectFit
        }
    }

    ImagePicture {
        objectName: "picture"
        readonly property real fill: PictureScale.fill(Qt.size(root.width, root.height), pictureSize)
        visible: loader.state === "image"
        encodedImage: loader.image
        anchors.centerIn: parent
        width: pictureSize.width * fill
        height: pictureSize.height * fill
    }
}
