import QtQuick

// The soft shadow a sliding page casts on the content beside its left edge.
Item {
    id: shadow

    property real shadowOpacity: 0
    property real shadowRadius: 0

    anchors.fill: parent
    z: -1

    Rectangle {
        x: -width
        width: shadow.shadowRadius
        height: parent.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, shadow.shadowOpacity) }
        }
    }
}
