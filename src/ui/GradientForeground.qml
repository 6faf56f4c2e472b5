import QtQuick
import Quendra.Ui

// Draws `source` (an item of the same size) filled with a linear gradient from `startColor` to
// `endColor`, from `start` to `end`. While shaders run the source is hidden through its texture,
// so it comes back by itself when this item goes; without shaders it shows in its own colours.
Item {
    id: root

    required property Item source
    property color startColor: "white"
    property color endColor: "white"
    property point start: Qt.point(0, 0)
    property point end: Qt.point(width, 0)

    Loader {
        anchors.fill: parent
        active: Shaders.available
        // The Loader makes this in this file's context, but Qt 6.4's Loader cannot make the
        // bound components that would tell the linter so.
        // qmllint disable unqualified
        sourceComponent: ShaderEffect {
            readonly property ShaderEffectSource source: ShaderEffectSource {
                sourceItem: root.source
                hideSource: true
            }
            readonly property color startColor: root.startColor
            readonly property color endColor: root.endColor
            readonly property point gradientStart: root.start
            readonly property point gradientEnd: root.end
            readonly property size itemSize: Qt.size(width, height)
            fragmentShader: "qrc:/shaders/gradientfill.frag.qsb"
        }
        // qmllint enable unqualified
    }
}
