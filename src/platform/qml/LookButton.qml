import QtQuick
import QtQuick.Templates as T
import Quendra.Platform

// A capsule button in the application's look: filled with the accent colour for the main
// choice, else a quiet panel-coloured capsule.
T.Button {
    id: control

    property bool prominent: true

    Accessible.name: text
    implicitWidth: Math.max(120, implicitContentWidth + 48)
    implicitHeight: 52
    scale: pressed ? 0.97 : 1

    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: PlatformLook.button
        color: PlatformLook.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: height / 2
        color: control.prominent ? PlatformLook.accent : PlatformLook.panel
        border.width: control.visualFocus ? 2 : 0
        border.color: PlatformLook.text
    }
}
