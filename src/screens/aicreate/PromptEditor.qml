import QtQuick
import Quendra.Ui

// The prompt: a text area that grows with its text, from 100 to 120 points high (it scrolls
// beyond), with the "Prompt" placeholder while empty and an accent outline while it has the
// keyboard.
Rectangle {
    id: root

    property string text
    readonly property bool editing: field.activeFocus
    readonly property real minimumHeight: 100
    readonly property real maximumHeight: 120

    signal edited(string value)

    implicitHeight: Math.min(Math.max(field.contentHeight, minimumHeight), maximumHeight) + 32
    radius: 16
    color: Colors.w05
    border.width: 1
    border.color: editing ? Colors.app : "transparent"
    Accessible.role: Accessible.EditableText
    Accessible.name: qsTr("Prompt")

    MouseArea {
        anchors.fill: parent
        onClicked: field.forceActiveFocus()
    }

    Flickable {
        id: area
        anchors.fill: parent
        anchors.margins: 16
        contentWidth: width
        contentHeight: field.contentHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        TextEdit {
            id: field
            objectName: "promptField"
            width: area.width
            text: root.text
            wrapMode: TextEdit.Wrap
            font: Fonts.font("Onest-Regular", 16)
            color: "white"
            selectionColor: Colors.app
            Accessible.name: qsTr("Prompt")
            onTextChanged: if (text !== root.text) root.edited(text)
            onCursorRectangleChanged: {
                if (cursorRectangle.y + cursorRectangle.height > area.contentY + area.height)
                    area.contentY = cursorRectangle.y + cursorRectangle.height - area.height;
                else if (cursorRectangle.y < area.contentY)
                    area.contentY = cursorRectangle.y;
            }
        }
    }

    Text {
        objectName: "promptPlaceholder"
        x: 16
        y: 16
        text: qsTr("Prompt")
        textFormat: Text.PlainText
        font: Fonts.font("Onest-Regular", 16)
        color: Colors.w25
        opacity: root.text.length === 0 ? 1 : 0
    }
}
