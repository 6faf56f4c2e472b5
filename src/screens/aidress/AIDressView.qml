import QtQuick
import Quendra.Ui
import Quendra.Screens.AIDress

// The "Outfit" page: the person's slot and the garment's slot side by side, each with its
// paste button, then "Generate" and the tips. The main frame's processing screen covers it
// while it generates.
Rectangle {
    id: root

    required property AIDressViewModel viewModel

    color: Colors.bg

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.y + content.height + 76
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            x: 16
            y: 60
            width: Math.max(0, scroller.width - 32)
            spacing: 8

            TextSetupModifier {
                objectName: "slotsTitle"
                width: content.width
                text: qsTr("1. Select your photo and the clothes to try on")
                font: Fonts.font("Onest-Medium", 16)
                color: "white"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Row {
                objectName: "slots"
                width: content.width
                spacing: 8

                PhotoSlot {
                    objectName: "personalSlot"
                    width: (content.width - 8) / 2
                    image: root.viewModel.personalImage
                    hasImage: root.viewModel.hasPersonalImage
                    slotName: qsTr("Your photo")
                    onSelect: root.viewModel.selectImage(true)
                    onPaste: root.viewModel.pasteImage(true)
                }

                PhotoSlot {
                    objectName: "clothesSlot"
                    width: (content.width - 8) / 2
                    image: root.viewModel.clothesImage
                    hasImage: root.viewModel.hasClothesImage
                    slotName: qsTr("Clothes photo")
                    onSelect: root.viewModel.selectImage(false)
                    onPaste: root.viewModel.pasteImage(false)
                }
            }

            // 32 points above and below the button.
            Item {
                width: content.width
                height: generateButton.height + 64

                GenerateButton {
                    id: generateButton
                    objectName: "generateButton"
                    y: 32
                    width: parent.width
                    enabled: root.viewModel.isButtonEnabled
                    onClicked: root.viewModel.submitTryOn()
                }
            }

            TipsText {
                width: content.width
                objectName: "tips"
                title: qsTr("Tips")
                lines: [qsTr("- Better to use full-height photo of yours"),
                    qsTr("- Use a photo where you are standing in a natural, straight pose"),
                    qsTr("- You can upload screenshot of clothes from the internet"),
                    qsTr("- For better results, use a photo of the item itself on white background"),
                    qsTr("- The perfect result is not always achieved from first try.")]
            }
        }
    }

    NavigationBar {
        objectName: "navigationBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: qsTr("Outfit")
        backdrop: scroller
        Accessible.role: Accessible.TitleBar
        Accessible.name: qsTr("Outfit")
    }

    UploadDataConfirmationModifier {
        objectName: "consent"
        isPresented: root.viewModel.isConfiramtionPresented
        didAllow: () => root.viewModel.confirmUpload()
        onDismissed: root.viewModel.isConfiramtionPresented = false
    }
}
