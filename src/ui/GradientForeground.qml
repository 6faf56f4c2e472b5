import QtQuick
import Qt5Compat.GraphicalEffects

// Draws `source` (an item of the same size, hidden when shaders run) filled with a linear
// gradient from `startColor` to `endColor`, from `start` to `end`. Without shaders the source
// is shown in its own colours.
Item {
    id: root

    required property Item source
    property color startColor: "white"
    property color endColor: "white"
    property point start: Qt.point(0, 0)
    property point end: Qt.point(width, 0)
    readonly property bool shadersAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    Binding {
        target: root.source
        property: "visible"
        value: !root.shadersAvailable
    }

    Loader {
        anchors.fill: parent
        active: root.shadersAvailable
        sourceComponent: LinearGradient {
            source: root.source
            start: root.start
            end: root.end
            gradient: Gradient {
                GradientStop { position: 0; color: root.startColor }
                GradientStop { position: 1; color: root.endColor }
            }
        }
    }
}
