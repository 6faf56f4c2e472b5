import QtQuick
import QtQuick.Layouts
import Quendra.Ui
import Quendra.Screens.ImagePicker

// The chosen photo with its remove button, then the style strip or the hint.
ColumnLayout {
    id: root

    required property ImagePickerViewModel viewModel
    // The photo block's scale, which the host animates as the photo comes and goes.
    property real photoScale: 1

    // The last chosen photo stays drawn while the block scales out. The picture holds it, not a
    // script value, so that it goes with the screen rather than at the next garbage collection.
    // A photo from a file is drawn from the file's bytes, decoded at the size shown.
    Binding {
        target: photo
        property: "image"
        when: root.viewModel.hasImage && !root.viewModel.keepsPhotoFile
        value: root.viewModel.image
        restoreMode: Binding.RestoreNone
    }

    Binding {
        target: photo
        property: "encodedImage"
        when: root.viewModel.keepsPhotoFile
        value: root.viewModel.photoFile
        restoreMode: Binding.RestoreNone
    }

    objectName: "chosenPhoto"
    spacing: 8

    Item {
        id: photoFrame
        objectName: "photoFrame"
        readonly property size pictureSize: photo.pictureSize
        Layout.fillWidth: true
        Layout.preferredHeight: pictureSize.width > 0 ? width * pictureSize.height / pictureSize.width : width
        scale: root.photoScale

        CornerRing {
            anchors.fill: parent
            radius: 20

            ImagePicture {
                id: photo
                objectName: "photo"
                anchors.fill: parent
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTr("Chosen photo")
            }
        }

        TouchButtonStyle {
            objectName: "removeButton"
            Accessible.name: qsTr("Remove photo")
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 10
            padding: 0
            contentItem: Item {
                implicitWidth: 24
                implicitHeight: 24

                Blur {
                    anchors.fill: parent
                    radius: width / 2
                    color: Colors.w12
                }

                TintedIcon {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    name: "cross"
                    color: "white"
                }
            }
            onClicked: root.viewModel.removeImage()
        }
    }

    StyleStrip {
        visible: root.viewModel.allowsStyleChange
        Layout.fillWidth: true
        Layout.leftMargin: -16
        Layout.rightMargin: -16
        Layout.topMargin: 16
        viewModel: root.viewModel
    }

    TextSetupModifier {
        objectName: "styleHint"
        visible: !root.viewModel.allowsStyleChange
        Layout.margins: 32
        text: qsTr("You can choose a different style on the Home page later")
        alignment: Qt.AlignHCenter
        font: Fonts.font("Onest-Medium", 14)
        color: Colors.w40
    }

    // Room for "Generate" over the bottom of the screen.
    Item {
        Layout.preferredHeight: 120
    }
}
