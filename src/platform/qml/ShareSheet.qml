import QtQuick
import QtQuick.Dialogs
import QtQuick.Templates as T
import Quendra.Platform

// The share sheet: a panel of choices at the bottom of a dimmed screen.
Rectangle {
    id: root

    required property var sheet
    property url saveFolder

    color: Qt.rgba(0, 0, 0, 0.4)
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Share")

    Keys.onEscapePressed: root.sheet.cancel()

    TapHandler {
        onTapped: root.sheet.cancel()
    }

    FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        // The sheet is built before it joins the window, so the dialog cannot find the window
        // by itself when it is created.
        parentWindow: root.Window.window
        title: qsTr("Save Image")
        currentFolder: root.saveFolder
        fileMode: FileDialog.SaveFile
        acceptLabel: qsTr("Save")
        defaultSuffix: "png"
        // The sheet asks before replacing a file, so a desktop dialog that would ask too does not.
        // Qt 6.4's type description of the dialog leaves out the type of its option flags.
        options: FileDialog.DontConfirmOverwrite // qmllint disable type
        nameFilters: [qsTr("PNG image (*.png)"), qsTr("JPEG image (*.jpg)")]
        onAccepted: root.sheet.saveTo(selectedFile)
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        spacing: 8

        // Asks before a save replaces an existing file.
        Rectangle {
            objectName: "replaceQuestion"
            visible: root.sheet.nameToReplace.length > 0
            width: parent.width
            height: question.height + 32
            radius: 24
            color: PlatformLook.panel
            Accessible.role: Accessible.AlertMessage
            Accessible.name: questionText.text

            Column {
                id: question
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 16

                Text {
                    id: questionText
                    objectName: "replaceQuestionText"
                    width: parent.width
                    text: qsTr("“%1” already exists. Do you want to replace it?").arg(root.sheet.nameToReplace)
                    textFormat: Text.PlainText
                    font: PlatformLook.body
                    color: PlatformLook.text
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }

                LookButton {
                    objectName: "replaceButton"
                    width: parent.width
                    text: qsTr("Replace")
                    onClicked: root.sheet.replaceExistingFile()
                }

                LookButton {
                    objectName: "keepButton"
                    width: parent.width
                    prominent: false
                    text: qsTr("Cancel")
                    onClicked: root.sheet.keepExistingFile()
                }
            }
        }

        Rectangle {
            visible: root.sheet.nameToReplace.length === 0
            width: parent.width
            height: actions.height
            radius: 24
            color: PlatformLook.panel

            Column {
                id: actions
                width: parent.width

                SheetAction {
                    objectName: "copyButton"
                    text: qsTr("Copy")
                    onClicked: root.sheet.copy()
                }

                SheetAction {
                    objectName: "saveButton"
                    visible: root.sheet.sharesImage
                    text: qsTr("Save to File…")
                    onClicked: root.sheet.chooseFileToSave()
                }

                SheetAction {
                    objectName: "openButton"
                    text: qsTr("Open With Default App")
                    onClicked: root.sheet.openWithDefault()
                }
            }
        }

        LookButton {
            objectName: "cancelButton"
            visible: root.sheet.nameToReplace.length === 0
            width: parent.width
            prominent: false
            text: qsTr("Cancel")
            onClicked: root.sheet.cancel()
        }
    }

    // One choice of the sheet: a row of the panel in the application's look.
    component SheetAction: T.Button {
        id: action

        Accessible.name: text
        width: parent ? parent.width : implicitWidth
        implicitHeight: 52
        opacity: pressed ? 0.6 : 1

        contentItem: Text {
            text: action.text
            textFormat: Text.PlainText
            font: PlatformLook.body
            color: PlatformLook.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            color: "transparent"
            border.width: action.visualFocus ? 2 : 0
            border.color: PlatformLook.text
            radius: 12
        }
    }

    // Called by the sheet when the user asks to save to a file.
    function openSaveDialog() {
        saveDialog.open();
    }
}
