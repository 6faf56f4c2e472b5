import QtQuick
import Quendra.Ui

Rectangle {
    color: Colors.bg

    Text {
        Accessible.role: Accessible.Heading
        Accessible.name: text
        anchors.centerIn: parent
        text: "Quendra"
        textFormat: Text.PlainText
        color: "white"
        font: Fonts.font("Onest-Black", 34)
    }
}
