import QtQuick
import QtQuick.Templates as T
import Quendra.Ui

// The secondary action: a capsule outlined with the application gradient, its label drawn
// in the gradient. `color` and `foreground` are kept but do not change the look.
T.Button {
    id: control

    property color color: Colors.app
    property color foreground: "white"
    // An image asset drawn before the text; none when empty.
    property string iconName: ""
    readonly property real pressedScale: 0.95

    Accessible.name: text
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 56
    leftPadding: 20
    rightPadding: 20
    scale: pressed ? pressedScale : 1

    Behavior on scale { PressScale {} }

    // Only the capsule takes taps, not the corners of its bounding rectangle.
    containmentMask: QtObject {
        function contains(point: point): bool {
            const radius = control.height / 2;
            const centreX = Math.max(radius, Math.min(point.x, control.width - radius));
            const dx = point.x - centreX;
            const dy = point.y - radius;
            return dx * dx + dy * dy <= radius * radius;
        }
    }

    // The label drawn in the gradient, centred in its bounds, over a faint shadow a point lower.
    component GradientLabel: Item {
        property alias text: label.text
        property alias iconName: label.iconName

        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        ButtonLabel {
            id: label
            anchors.centerIn: parent
            color: Colors.app
        }

        GradientForeground {
            anchors.fill: label
            source: label
            startColor: Colors.app
            endColor: Colors.app3
        }

        LabelShadow {
            z: -1
            anchors.fill: parent
            text: label.text
            iconName: label.iconName
            color: Colors.bg
            strength: 0.15
            offset: 1
            softness: 0.25
        }
    }

    contentItem: GradientLabel {
        text: control.text
        iconName: control.iconName
    }

    background: Item {
        GradientOutline {
            objectName: "gradientBorder"
            anchors.fill: parent
            radius: height / 2
            start: Qt.point(0, 0)
            end: Qt.point(width, 0)
            fallbackColor: Colors.app
            gradient: Gradient {
                GradientStop { position: 0; color: Colors.app }
                GradientStop { position: 1; color: Colors.app3 }
            }
        }

        Rectangle {
            objectName: "rim"
            anchors.fill: parent
            radius: height / 2
            color: "transparent"
            border.width: 1
            border.color: Colors.w12
        }
    }
}
