import QtQuick
import Quendra.Ui
import Qt5Compat.GraphicalEffects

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
        sourceComponent: LinearGradient {
            source: ShaderEffectSource {
                sourceItem: root.source
                hideSource: true
            }
            start: root.start
            end: root.end
            gradient: Gradient {
                GradientStop { position: 0; color: root.startColor }
                GradientStop { position: 1; color: root.endColor }
            }
        }
        // qmllint enable unqualified
    }
}
