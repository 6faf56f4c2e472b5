import QtQuick
import Quendra.Ui

// An image asset drawn in one colour, as template images are. Its size comes from the layout
// (24 points unless set), never from the picture, so that a button sized by its content does
// not resize the icon it has just loaded.
Item {
    property string name
    property color color: "white"

    implicitWidth: 24
    implicitHeight: 24

    Image {
        anchors.fill: parent
        source: parent.name === "" ? "" : Assets.source(parent.name, parent.color)
        sourceSize.width: width * 3
        sourceSize.height: height * 3
        fillMode: Image.PreserveAspectFit
    }
}
