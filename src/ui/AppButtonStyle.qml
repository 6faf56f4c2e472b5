import QtQuick
import QtQuick.Templates as T
import Quendra.Ui

// The filled main action: the application gradient in a capsule with a thin material under
// it, a glossy rim, a soft glow in `color` and a label (an optional icon and the text) in
// `foreground`.
T.Button {
    id: control

    property color color: Colors.app
    property color foreground: "white"
    // An image asset drawn before the text, in `foreground`; none when empty.
    property string iconName: ""
    readonly property real pressedScale: 0.97
    readonly property real labelOpacity: enabled ? 1 : 0.3
    readonly property real glowOpacity: enabled ? 0.1 : 0
    readonly property real dimming: enabled ? 0 : 0.8

    Accessible.name: text
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 56
    leftPadding: 20
    rightPadding: 20
    scale: pressed ? pressedScale : 1

    // A spring with a response of 0.2 s and a damping fraction of 0.7.
    Behavior on scale {
        SpringAnimation { spring: 9; damping: 0.45; epsilon: 0.001 }
    }

    function greyed(colour) {
        const level = 0.3 * colour.r + 0.59 * colour.g + 0.11 * colour.b;
        return Qt.rgba(level, level, level, colour.a);
    }

    // The label over a soft shadow 2 points lower.
    component ShadowedLabel: Item {
        property alias text: label.text
        property alias iconName: label.iconName
        property alias color: label.color

        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        ButtonLabel {
            id: label
            anchors.fill: parent
        }

        LabelShadow {
            z: -1
            anchors.fill: parent
            text: label.text
            iconName: label.iconName
            strength: 0.2
            offset: 2
        }
    }

    contentItem: ShadowedLabel {
        opacity: control.labelOpacity
        text: control.text
        iconName: control.iconName
        color: control.foreground
    }

    background: Item {
        CapsuleGlow {
            objectName: "glow"
            anchors.fill: parent
            color: Qt.rgba(control.color.r, control.color.g, control.color.b, control.glowOpacity)
            offset: 2
        }

        Blur {
            objectName: "material"
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.2)
        }

        // The accent gradient; disabled, its luminosity only.
        Rectangle {
            objectName: "fill"
            readonly property Gradient accent: AppGradient {}
            readonly property Gradient luminosity: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: control.greyed(Colors.app) }
                GradientStop { position: 1; color: control.greyed(Colors.app3) }
            }
            anchors.fill: parent
            radius: height / 2
            gradient: control.enabled ? accent : luminosity
        }

        Rectangle {
            objectName: "dimming"
            anchors.fill: parent
            radius: height / 2
            color: "black"
            opacity: control.dimming
        }

        // The glossy rim, soft-lit: the diagonal white-clear-white gradient seen through
        // a 1.5-point outline.
        GradientOutline {
            objectName: "glossRim"
            anchors.fill: parent
            radius: height / 2
            lineWidth: 1.5
            opacity: 0.5
            fallbackColor: Qt.rgba(1, 1, 1, 0.6)
            squeezedDiagonal: true
            gradient: DiagonalGlossGradient {}
        }
    }
}
