import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window

// Why the application has to end; closing it, or its button, ends the application.
Window {
    id: root

    required property string heading
    required property string message

    width: 360
    height: 280
    title: heading
    color: "white"

    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        Text {
            objectName: "fatalTitle"
            width: parent.width
            text: root.heading
            textFormat: Text.PlainText
            font.pixelSize: 18
            font.bold: true
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "fatalMessage"
            width: parent.width
            text: root.message
            textFormat: Text.PlainText
            font.pixelSize: 14
            wrapMode: Text.WrapAnywhere
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }

        Button {
            objectName: "quitButton"
            text: qsTr("Quit")
            Accessible.name: text
            onClicked: root.close()
        }
    }
}
