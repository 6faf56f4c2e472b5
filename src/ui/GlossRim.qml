import QtQuick
import Qt5Compat.GraphicalEffects

// The glossy capsule rim of the filled button: a diagonal white-clear-white gradient seen
// through a 1.5-point outline. Without shaders a faint white outline stands in for it.
Item {
    id: root

    readonly property bool shadersAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    Rectangle {
        id: outline
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1.5
        border.color: Qt.rgba(1, 1, 1, 0.35)
        visible: !root.shadersAvailable
    }

    Loader {
        anchors.fill: parent
        active: root.shadersAvailable
        sourceComponent: OpacityMask {
            opacity: 0.5
            source: LinearGradient {
                width: root.width
                height: root.height
                visible: false
                start: Qt.point(0, 0)
                end: Qt.point(width, height)
                gradient: Gradient {
                    GradientStop { position: 0; color: "white" }
                    GradientStop { position: 0.5; color: "transparent" }
                    GradientStop { position: 1; color: "white" }
                }
            }
            maskSource: outline
        }
    }
}
