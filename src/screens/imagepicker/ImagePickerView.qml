import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quendra.Ui
import Quendra.Screens.ImagePicker

// The photo step of a style flow: tips and the pick buttons until a photo is chosen, then the
// photo with the style strip (or a hint) and "Generate".
Rectangle {
    id: root

    required property ImagePickerViewModel viewModel
    // The chosen photo scales in when it is picked and out when it is removed.
    property real photoScale: viewModel.hasImage ? 1 : 0

    Behavior on photoScale { DefaultAnimation {} }

    color: Colors.bg

    // Everything the processing screen covers.
    Item {
        id: covered
        anchors.fill: parent

        Flickable {
            id: scroller
            objectName: "scroller"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight + 60 + 16
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            ScrollIndicator.vertical: ScrollIndicator {}

            ColumnLayout {
                id: column
                x: 16
                y: 60
                width: scroller.width - 32
                spacing: 0

                Loader {
                    Layout.fillWidth: true
                    active: !root.viewModel.hasImage
                    visible: active
                    sourceComponent: PhotoTips {}
                }

                Loader {
                    objectName: "chosenPhotoSlot"
                    Layout.fillWidth: true
                    // Kept while the removed photo scales out.
                    active: root.viewModel.hasImage || root.photoScale > 0
                    visible: active
                    // The Loader makes this in this file's context, but Qt 6.4's Loader cannot make
                    // the bound components that would tell the linter so.
                    // qmllint disable unqualified
                    sourceComponent: ChosenPhoto {
                        viewModel: root.viewModel
                        photoScale: root.photoScale
                    }
                    // qmllint enable unqualified
                }
            }
        }

        NavigationBar {
            objectName: "navigationBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            title: root.viewModel.hasImage ? qsTr("Select Style") : qsTr("Choose Photo")
            hasBack: true
            onBack: root.viewModel.back()
            backdrop: scroller
        }

        Item {
            objectName: "bottomBlock"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: buttons.implicitHeight + 30 + 16

            BottomFade {
                anchors.fill: parent
                solidFrom: 0.3
            }

            ColumnLayout {
                id: buttons
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: 30
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8

                AppButtonStyle {
                    objectName: "takePhotoButton"
                    visible: !root.viewModel.hasImage
                    Layout.fillWidth: true
                    implicitHeight: 66
                    text: qsTr("Take a Photo")
                    iconName: "camera"
                    onClicked: root.viewModel.takePhoto()
                }

                AppButtonStyle {
                    objectName: "galleryButton"
                    visible: !root.viewModel.hasImage
                    Layout.fillWidth: true
                    implicitHeight: 66
                    text: qsTr("Choose from Gallery")
                    iconName: "gallery"
                    onClicked: root.viewModel.chooseFromGallery()
                }

                AppButtonStyle {
                    objectName: "generateButton"
                    visible: root.viewModel.hasImage
                    Layout.fillWidth: true
                    implicitHeight: 66
                    text: qsTr("Generate")
                    iconName: "generate"
                    onClicked: root.viewModel.generate()
                }
            }
        }
    }

}
