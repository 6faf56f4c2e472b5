import QtQuick
import Qt5Compat.GraphicalEffects

// Clips its content to a rounded rectangle; without shaders (software drawing) it clips to
// the plain rectangle.
Item {
    id: root

    property real radius: 16
    default property alias content: inner.data
    readonly property bool shadersAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    Item {
        id: inner
        anchors.fill: parent
        clip: !root.shadersAvailable
    }

    Rectangle {
        id: mask
        anchors.fill: parent
        radius: root.radius
        visible: false
    }

    layer.enabled: shadersAvailable
    layer.effect: OpacityMask { maskSource: mask }
}
