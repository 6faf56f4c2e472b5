import QtQuick
import QtQuick.Templates as T
import Quendra.Ui

// A selectable option: a capsule in "grey20", or in "app" at 0.12 with an "app" border of
// width `border` while selected.
T.Button {
    id: control

    property real border: 1
    property bool isSelected: false
    readonly property real pressedScale: 0.95
    readonly property color fillColor: isSelected ? Qt.rgba(Colors.app.r, Colors.app.g, Colors.app.b, 0.12)
                                                  : Colors.grey20
    // Unselected, the border takes the fill's colour, so the selection outline can fade in.
    readonly property color borderColor: isSelected ? Colors.app : fillColor

    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: isSelected
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 48
    padding: 0
    scale: pressed ? pressedScale : 1

    Behavior on scale { PressScale {} }

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Fonts.font("Onest-Medium", 15)
        color: "white"
    }

    background: Rectangle {
        objectName: "selectionBackground"
        radius: height / 2
        color: control.fillColor
        border.width: control.border
        border.color: control.borderColor

        Behavior on color { DefaultColorAnimation {} }
        Behavior on border.color { DefaultColorAnimation {} }
    }
}
