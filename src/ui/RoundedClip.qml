import QtQuick
import Qt5Compat.GraphicalEffects

// Clips its children to a rounded rectangle of `radius` (to its bounds alone where the scene
// graph has no shaders).
Item {
    id: root

    property real radius: 0
    readonly property bool shadersAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    clip: true
    layer.enabled: shadersAvailable && radius > 0
    layer.effect: OpacityMask {
        maskSource: Rectangle {
            width: root.width
            height: root.height
            radius: root.radius
        }
    }
}
