import QtQuick
import Quendra.Ui

// The translucent floor of both navigation bars: a "bg" blur at 0.5 reaching up by
// `topInset` (under the status bar) and a "w05" divider along the bottom.
Item {
    id: root

    property Item backdrop: null
    property real topInset: 0

    Blur {
        objectName: "barBlur"
        anchors.fill: parent
        anchors.topMargin: -root.topInset
        backdrop: root.backdrop
        color: Qt.rgba(Colors.bg.r, Colors.bg.g, Colors.bg.b, 0.5)
    }

    Rectangle {
        objectName: "divider"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Colors.w05
    }
}
