import QtQuick
import QtQuick.Templates as T

// Press feedback only, for buttons that draw themselves in `contentItem`.
T.AbstractButton {
    id: control

    readonly property real pressedScale: 0.94

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 0
    scale: pressed ? pressedScale : 1

    Behavior on scale { PressScale {} }
}
