import QtQuick
import Quendra.Ui
import Qt5Compat.GraphicalEffects

// A rounded outline of width `lineWidth` painted with `gradient` from `start` to `end`.
// Without shaders a plain outline in `fallbackColor` stands in for it.
Item {
    id: root

    property real radius: 0
    property real lineWidth: 1
    property Gradient gradient: null
    // Drawn instead of `gradient` when given (an item filling the outline's bounds).
    property Component fill: null
    property point start: Qt.point(0, 0)
    property point end: Qt.point(0, height)
    property color fallbackColor: "transparent"

    Rectangle {
        id: outline
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: root.lineWidth
        border.color: Shaders.available ? "white" : root.fallbackColor
        visible: !Shaders.available
    }

    Loader {
        id: fillSource
        anchors.fill: parent
        visible: false
        active: Shaders.available && root.fill !== null
        sourceComponent: root.fill
    }

    Loader {
        anchors.fill: parent
        active: Shaders.available && (root.gradient !== null || root.fill !== null)
        // The Loader makes this in this file's context, but Qt 6.4's Loader cannot make the
        // bound components that would tell the linter so.
        // qmllint disable unqualified
        sourceComponent: OpacityMask {
            source: root.fill !== null ? fillSource : linear
            maskSource: outline

            LinearGradient {
                id: linear
                width: root.width
                height: root.height
                visible: false
                start: root.start
                end: root.end
                gradient: root.gradient
            }
        }
        // qmllint enable unqualified
    }
}
