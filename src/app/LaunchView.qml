import QtQuick
import Quendra.Ui

Rectangle {
    color: Colors.bg

    Text {
        Accessible.role: Accessible.Heading
        Accessible.name: text
        anchors.centerIn: parent
        text: "Quendra"
        color: "white"
        font: Fonts.font("Onest-Black", 34)
    }
}
