import QtQuick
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
    readonly property bool shadersAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    Rectangle {
        id: outline
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: root.lineWidth
        border.color: root.shadersAvailable ? "white" : root.fallbackColor
        visible: !root.shadersAvailable
    }

    Loader {
        id: fillSource
        anchors.fill: parent
        visible: false
        active: root.shadersAvailable && root.fill !== null
        sourceComponent: root.fill
    }

    Loader {
        anchors.fill: parent
        active: root.shadersAvailable && (root.gradient !== null || root.fill !== null)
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
    }
}
