import QtQuick
import Qt5Compat.GraphicalEffects

// An image asset drawn in one colour, as template images are. Without shaders the picture
// is drawn as it is.
Item {
    id: root

    property string name
    property color color: "white"
    readonly property bool shadersAvailable: GraphicsInfo.api !== GraphicsInfo.Software
                                             && GraphicsInfo.api !== GraphicsInfo.Unknown

    Image {
        id: picture
        anchors.fill: parent
        source: root.name === "" ? "" : "image://asset/" + root.name
        sourceSize: Qt.size(root.width * 3, root.height * 3)
        fillMode: Image.PreserveAspectFit
        visible: !root.shadersAvailable
    }

    Loader {
        anchors.fill: parent
        active: root.shadersAvailable
        sourceComponent: ColorOverlay {
            source: picture
            color: root.color
        }
    }
}
