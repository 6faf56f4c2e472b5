import QtQuick
import Quendra.Ui
import Qt5Compat.GraphicalEffects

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
            FastBlur {
                id: blurred
                anchors.fill: parent
                radius: 32
                visible: false
                source: ShaderEffectSource {
                    objectName: "blurSource"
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
            }
            OpacityMask {
                anchors.fill: parent
                source: blurred
                maskSource: Rectangle {
                    width: root.width
                    height: root.height
                    radius: root.radius
                    visible: false
                }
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
