pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quendra.Ui

// "Select Image" and "Paste Image": an icon and a short text on a faint accent card.
// `touchStyle` scales the card while pressed; otherwise it dims, as plain buttons do.
T.AbstractButton {
    id: control

    property string iconName
    property real iconSize: 16
    property bool touchStyle: false

    implicitWidth: implicitContentWidth + 16
    implicitHeight: implicitContentHeight + 16
    Accessible.name: text
    scale: touchStyle && pressed ? 0.94 : 1
    opacity: !touchStyle && pressed ? 0.5 : 1

    Behavior on scale { PressScale {} }

    background: Rectangle {
        radius: 16
        color: Qt.rgba(Colors.app.r, Colors.app.g, Colors.app.b, 0.1)
    }

    contentItem: PhotoLabel {}

    // The icon and the text, centred.
    component PhotoLabel: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 8

            TintedIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: control.iconSize
                height: control.iconSize
                name: control.iconName
                color: Colors.app
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                font: Fonts.font("Onest-Medium", 12)
                color: Colors.app
            }
        }
    }
}
