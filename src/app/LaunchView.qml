import QtQuick
import Quendra.Ui

Rectangle {
    color: Colors.bg

    Text {
        anchors.centerIn: parent
        text: "Quendra"
        color: "white"
        font.pixelSize: 34
        font.weight: Font.Bold
    }
}
