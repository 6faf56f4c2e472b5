import QtQuick

// Shown for the moment the mail program takes over the message.
Rectangle {
    color: "white"

    Text {
        anchors.centerIn: parent
        text: qsTr("Opening your mail program…")
        font.pixelSize: 17
    }
}
