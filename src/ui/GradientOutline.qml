import QtQuick
import Quendra.Ui

// A rounded outline of width `lineWidth` painted with `gradient` from `start` to `end` (or, with
// `squeezedDiagonal`, from corner to corner of a square as wide as the outline, squeezed to its
// height). Without shaders a plain outline in `fallbackColor` stands in for it, as before.
Item {
    id: root

    property real radius: 0
    property real lineWidth: 1
    property Gradient gradient: null
    property point start: Qt.point(0, 0)
    property point end: Qt.point(0, height)
    property bool squeezedDiagonal: false
    property color fallbackColor: "transparent"

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: root.lineWidth
        border.color: root.fallbackColor
        visible: !Shaders.available
    }

    GradientRing {
        anchors.fill: parent
        visible: Shaders.available && root.gradient !== null
        radius: root.radius
        lineWidth: root.lineWidth
        gradient: root.gradient
        start: root.start
        end: root.end
        squeezedDiagonal: root.squeezedDiagonal
    }
}
