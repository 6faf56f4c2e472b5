import QtQuick
import QtQuick.Templates as T
import Quendra.Ui

// A one-line text field in a rounded box that lights up while the field has the keyboard, with
// a placeholder while it is empty; a click anywhere in the box starts the typing.
Item {
    id: root

    property alias text: field.text
    property alias fieldObjectName: field.objectName
    required property string placeholderText
    required property string accessibleName

    signal textEdited()
    signal accepted()

    function startTyping() {
        field.forceActiveFocus()
    }

    function endTyping() {
        field.focus = false
    }

    implicitHeight: box.height + 8

    Rectangle {
        id: box
        objectName: "fieldBox"
        y: 8
        width: root.width
        height: field.implicitHeight + 40
        radius: 15
        color: Colors.w05
        border.width: 1
        border.color: field.activeFocus ? Colors.app : Colors.w12

        MouseArea {
            anchors.fill: parent
            onClicked: root.startTyping()
        }

        Text {
            objectName: "placeholder"
            anchors.fill: field
            text: root.placeholderText
            textFormat: Text.PlainText
            font: field.font
            color: Colors.w40
            verticalAlignment: Text.AlignVCenter
            opacity: field.text.length === 0 ? 1 : 0
            Accessible.ignored: true
        }

        T.TextField {
            id: field
            anchors.fill: parent
            anchors.margins: 20
            padding: 0
            implicitHeight: contentHeight
            font: Fonts.font("Onest-Regular", 15)
            color: "white"
            selectionColor: Colors.app
            selectedTextColor: "white"
            verticalAlignment: TextInput.AlignVCenter
            Accessible.name: root.accessibleName
            onTextEdited: root.textEdited()
            onAccepted: root.accepted()
        }
    }
}
