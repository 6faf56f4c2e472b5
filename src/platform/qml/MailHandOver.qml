import QtQuick

// Shown for the moment the mail program takes over the message.
Rectangle {
    color: "white"

    Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        anchors.centerIn: parent
        text: qsTr("Opening your mail program…")
        textFormat: Text.PlainText
        font.pixelSize: 17
    }
}
