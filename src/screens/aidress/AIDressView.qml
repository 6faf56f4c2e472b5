import QtQuick
import Quendra.Ui
import Quendra.Screens.AIDress

// The "Outfit" page: the person's slot and the garment's slot side by side, each with its
// paste button, then "Generate" and the tips. The main frame's processing screen covers it
// while it generates.
GenerationPage {
    id: root

    required property AIDressViewModel viewModel

    title: qsTr("Outfit")
    tipsName: "tips"
    tipsTitle: qsTr("Tips")
    tips: [qsTr("- Better to use full-height photo of yours"),
        qsTr("- Use a photo where you are standing in a natural, straight pose"),
        qsTr("- You can upload screenshot of clothes from the internet"),
        qsTr("- For better results, use a photo of the item itself on white background"),
        qsTr("- The perfect result is not always achieved from first try.")]
    generateEnabled: root.viewModel.isButtonEnabled
    onGenerateClicked: root.viewModel.submitTryOn()

    TextSetupModifier {
        objectName: "slotsTitle"
        width: root.contentWidth
        text: qsTr("1. Select your photo and the clothes to try on")
        font: Fonts.font("Onest-Medium", 16)
        color: "white"
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Row {
        objectName: "slots"
        width: root.contentWidth
        spacing: 8

        PhotoSlot {
            objectName: "personalSlot"
            width: (root.contentWidth - 8) / 2
            image: root.viewModel.personalImage
            hasImage: root.viewModel.hasPersonalImage
            slotName: qsTr("Your photo")
            onSelect: root.viewModel.selectImage(true)
            onPaste: root.viewModel.pasteImage(true)
        }

        PhotoSlot {
            objectName: "clothesSlot"
            width: (root.contentWidth - 8) / 2
            image: root.viewModel.clothesImage
            hasImage: root.viewModel.hasClothesImage
            slotName: qsTr("Clothes photo")
            onSelect: root.viewModel.selectImage(false)
            onPaste: root.viewModel.pasteImage(false)
        }
    }
}
