pragma ComponentBehavior: Bound
import QtQuick
import Quendra.Ui

// A soft glow of `color` around a capsule of this item's size, `offset` points lower: faint,
// ever larger capsules laid over each other in place of a blurred layer, so that it needs no
// offscreen texture and no shader program of its own.
Item {
    id: root

    property color color: "black"
    property real offset: 2

    // The software renderer draws buttons without their glow.
    visible: Shaders.available

    Repeater {
        // Each capsule's share of the colour's opacity, from 2 points inside the edge to 3
        // outside: together the edge of a blur 5 points wide.
        model: [0.2, 0.19, 0.41, 0.118, 0.056, 0.026]

        Rectangle {
            required property int index
            required property real modelData
            readonly property real growth: index - 2
            x: -growth
            y: root.offset - growth
            width: root.width + 2 * growth
            height: root.height + 2 * growth
            radius: height / 2
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a * modelData)
        }
    }
}
