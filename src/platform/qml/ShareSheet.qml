import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs

// The share sheet: a panel of choices at the bottom of a dimmed screen.
Rectangle {
    id: root

    required property var sheet
    property url saveFolder

    color: Qt.rgba(0, 0, 0, 0.4)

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
        nameFilters: [qsTr("PNG image (*.png)"), qsTr("JPEG image (*.jpg)")]
        onAccepted: root.sheet.saveTo(selectedFile)
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        spacing: 8

        Rectangle {
            width: parent.width
            height: actions.height
            radius: 14
            color: "#f2f2f7"

            Column {
                id: actions
                width: parent.width

                Button {
                    objectName: "copyButton"
                    Accessible.name: text
                    width: parent.width
                    flat: true
                    text: qsTr("Copy")
                    onClicked: root.sheet.copy()
                }

                Button {
                    objectName: "saveButton"
                    Accessible.name: text
                    width: parent.width
                    flat: true
                    visible: root.sheet.sharesImage
                    text: qsTr("Save to File…")
                    onClicked: root.sheet.chooseFileToSave()
                }

                Button {
                    objectName: "openButton"
                    Accessible.name: text
                    width: parent.width
                    flat: true
                    text: qsTr("Open With Default App")
                    onClicked: root.sheet.openWithDefault()
                }
            }
        }

        Button {
            objectName: "cancelButton"
            Accessible.name: text
            width: parent.width
            text: qsTr("Cancel")
            onClicked: root.sheet.cancel()
        }
    }

    // Called by the sheet when the user asks to save to a file.
    function openSaveDialog() {
        saveDialog.open();
    }
}
