pragma ComponentBehavior: Bound
import QtQuick
import Quendra.Ui

// Clips its children to a rounded rectangle of `radius` (to its bounds alone where the scene
// graph has no shaders).
Item {
    id: root

    property real radius: 0

    clip: true
    layer.enabled: Shaders.available && radius > 0
    layer.effect: ShaderEffect {
        readonly property size itemSize: Qt.size(width, height)
        readonly property real cornerRadius: root.radius
        fragmentShader: "qrc:/shaders/roundedclip.frag.qsb"
    }
}
