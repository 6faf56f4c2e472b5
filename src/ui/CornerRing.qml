import QtQuick
import Quendra.Ui

// Rounds the corners of its content by covering them with a ring in the page colour. The
// content sits on the page background, so no layer (offscreen texture) is needed: layers
// outlive the window's renderer at shutdown.
Item {
    id: root

    property real radius: 16
    property color background: Colors.bg
    // Wide enough to reach the bounding box's corners: radius × (√2 − 1), rounded up.
    readonly property real ringWidth: Math.ceil(radius * 0.42)
    default property alias content: inner.data

    Item {
        id: inner
        anchors.fill: parent
        clip: true
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -root.ringWidth
        radius: root.radius + root.ringWidth
        color: "transparent"
        border.width: root.ringWidth
        border.color: root.background
    }
}
