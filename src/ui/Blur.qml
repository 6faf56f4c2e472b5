import QtQuick
import Quendra.Ui

// A light blur of the layer below (`backdrop`) with a tint laid over it. The tint is taken
// once, when the blur is made, and kept. Where the scene graph cannot run shaders (the software
// renderer) only the tint is drawn.
Item {
    id: root

    property color color: "transparent"
    property var style: undefined
    property Item backdrop: null
    property real radius: 0

    readonly property color tint: d.tint

    QtObject {
        id: d
        property color tint: "transparent"
        property bool made: false
    }

    Component.onCompleted: {
        d.tint = root.color;
        d.made = true;
    }

    Loader {
        anchors.fill: parent
        active: d.made && root.backdrop !== null && Shaders.available
        // The Loader makes this in this file's context, but Qt 6.4's Loader cannot make the
        // bound components that would tell the linter so.
        // qmllint disable unqualified
        sourceComponent: Item {
            // The backdrop is copied at half size: the blur keeps no detail a larger copy would
            // show, and one small pass costs a fraction of a chain of full-size ones.
            ShaderEffectSource {
                id: backdropCopy
                objectName: "blurSource"
                visible: false
                smooth: true
                textureSize: Qt.size(Math.max(1, Math.ceil(root.width / 2)), Math.max(1, Math.ceil(root.height / 2)))
                sourceItem: root.backdrop
                // The area behind the blur now. The mapping alone is not followed when items
                // move: reading every position on the way up makes the binding follow them.
                sourceRect: {
                    for (let item = root; item !== null; item = item.parent) {
                        item.x;
                        item.y;
                    }
                    for (let item = root.backdrop; item !== null; item = item.parent) {
                        item.x;
                        item.y;
                    }
                    return root.mapToItem(root.backdrop, 0, 0, root.width, root.height);
                }
            }
            ShaderEffect {
                anchors.fill: parent
                readonly property ShaderEffectSource source: backdropCopy
                readonly property size texel: Qt.size(1 / backdropCopy.textureSize.width,
                                                      1 / backdropCopy.textureSize.height)
                readonly property size itemSize: Qt.size(width, height)
                readonly property real cornerRadius: root.radius
                readonly property int taps: 6
                fragmentShader: "qrc:/shaders/backdropblur.frag.qsb"
            }
        }
        // qmllint enable unqualified
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: d.tint
    }
}
