import QtQuick
import QtQuick.Dialogs

// The photo library: a file dialog for images over a plain full-screen layer; several photos
// at once when `multiple` is set.
Rectangle {
    id: root

    required property var picker
    property url startFolder
    property bool multiple: false

    color: "black"

    FileDialog {
        id: dialog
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

    // Called once the layer is on screen: the dialog needs its window.
    function open() {
        dialog.open();
    }
}
