import QtQuick
import Quendra.Ui

// A button's label: an optional image asset before the text, both in `color`, centred in the
// label's bounds.
Item {
    id: root

    property string text
    property string iconName: ""
    property color color: "white"

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        TintedIcon {
            objectName: "labelIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.iconName !== ""
            width: 24
            height: 24
            name: root.iconName
            color: root.color
        }

        Text {
            objectName: "labelText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            font: Fonts.font("Onest-SemiBold", 18)
            color: root.color
        }
    }
}
