import QtQuick
import QtQuick.Dialogs

// The photo library: a file dialog for images over a dimmed full-screen layer; several photos
// at once when `multiple` is set.
Rectangle {
    id: root

    required property var picker
    property url startFolder
    property bool multiple: false

    color: Qt.rgba(0, 0, 0, 0.4)
    Keys.onEscapePressed: root.picker.cancel()

    FileDialog {
        id: dialog
        objectName: "libraryDialog"
        // The layer is built before it joins the window, so the dialog cannot find the window
        // by itself when it is created.
        parentWindow: root.Window.window
        title: qsTr("Choose a photo")
        currentFolder: root.startFolder
        nameFilters: [qsTr("Images (*.jpg *.jpeg *.png *.heic *.webp *.bmp)")]
        fileMode: root.multiple ? FileDialog.OpenFiles : FileDialog.OpenFile
        onAccepted: {
            if (root.multiple)
                root.picker.pickFiles(selectedFiles);
            else
                root.picker.pickFile(selectedFile);
        }
        onRejected: root.picker.cancel()
    }

    // Called once the layer is on screen.
    function open() {
        dialog.open();
    }

    // Called when the layer goes, however the pick ended: Qt's own dialog lives in the window,
    // not in the layer, and would stay up.
    function close() {
        dialog.close();
    }
}
