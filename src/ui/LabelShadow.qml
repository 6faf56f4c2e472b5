pragma ComponentBehavior: Bound
import QtQuick
import Quendra.Ui

// A soft shadow of a button's label, `offset` points lower: four faint copies of the label
// spread by `softness` around that spot, in place of a blurred layer, so that it needs no
// offscreen texture and no shader program of its own. It takes the label's area.
Item {
    id: root

    property string text
    property string iconName: ""
    property color color: "black"
    // The shadow's opacity where the copies overlap.
    property real strength: 0.2
    property real offset: 2
    property real softness: 0.5

    // The software renderer draws buttons without their shadows.
    visible: Shaders.available

    Repeater {
        model: [Qt.point(0, -1), Qt.point(0, 1), Qt.point(-1, 0), Qt.point(1, 0)]

        ButtonLabel {
            required property point modelData
            x: modelData.x * root.softness
            y: root.offset + modelData.y * root.softness
            width: root.width
            height: root.height
            text: root.text
            iconName: root.iconName
            color: root.color
            opacity: 1 - Math.pow(1 - root.strength, 1 / 4)
        }
    }
}
