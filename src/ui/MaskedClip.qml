pragma ComponentBehavior: Bound
import QtQuick
import Quendra.Ui
import Qt5Compat.GraphicalEffects

// Clips its children to a rounded rectangle of `radius` (to its bounds alone where the scene
// graph has no shaders).
Item {
    id: root

    property real radius: 0

    clip: true
    layer.enabled: Shaders.available && radius > 0
    layer.effect: OpacityMask {
        maskSource: Rectangle {
            width: root.width
            height: root.height
            radius: root.radius
        }
    }
}
