import QtQuick
import QtQuick.Controls.Basic

// Shown instead of the camera on a machine without one; closing it cancels the pick.
Rectangle {
    id: root

    required property var picker

    color: "black"

    Column {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 24

        Text {
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            width: parent.width
            text: qsTr("No camera is available on this device.")
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 17
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }

        Button {
            objectName: "closeButton"
            Accessible.name: text
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Close")
            onClicked: root.picker.cancel()
        }
    }
}
