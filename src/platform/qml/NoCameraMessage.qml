import QtQuick
import Quendra.Platform

// Shown instead of the camera on a machine without one; closing it cancels the pick.
Rectangle {
    id: root

    required property var picker

    color: PlatformLook.background
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Camera")
    Keys.onEscapePressed: root.picker.cancel()

    Column {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 24

        Text {
            objectName: "message"
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            width: parent.width
            text: qsTr("No camera is available on this device.")
            textFormat: Text.PlainText
            color: PlatformLook.text
            font: PlatformLook.body
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }

        LookButton {
            objectName: "closeButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Close")
            onClicked: root.picker.cancel()
        }
    }
}
