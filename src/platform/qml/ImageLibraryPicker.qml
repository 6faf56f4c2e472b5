import QtQuick
import QtQuick.Dialogs

// The photo library: a file dialog for images over a plain full-screen layer.
Rectangle {
    id: root

    required property var picker
    property url startFolder

    color: "black"

    FileDialog {
        id: dialog
        title: qsTr("Choose a photo")
        currentFolder: root.startFolder
        nameFilters: [qsTr("Images (*.jpg *.jpeg *.png *.heic *.webp *.bmp)")]
        onAccepted: root.picker.pickFile(selectedFile)
        onRejected: root.picker.cancel()
    }

    // Called once the layer is on screen: the dialog needs its window.
    function open() {
        dialog.open();
    }
}
