import QtQuick
import Quendra.Ui

// An image asset drawn in one colour, as template images are.
Image {
    property string name
    property color color: "white"

    source: name === "" ? "" : Assets.source(name, color)
    sourceSize: Qt.size(width * 3, height * 3)
    fillMode: Image.PreserveAspectFit
}
