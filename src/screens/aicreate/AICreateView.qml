pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quendra.Ui
import Quendra.Screens.AICreate

// The "Create" page: the photo strip, the prompt editor, "Generate" and the ideas and tips.
// The main frame's processing screen covers it while it generates.
GenerationPage {
    id: root

    required property AICreateViewModel viewModel
    readonly property bool isEmpty: viewModel.imageCount === 0

    // Side by side the two add buttons share the width; stacked they keep their own size. The
    // strip is as high as its tallest entry.
    function addButtonWidth(naturalWidth) {
        return isEmpty ? width * 0.5 - 20 : naturalWidth;
    }

    title: qsTr("Create")
    tipsName: "tipsTitle"
    tipsTitle: qsTr("Ideas and Tips")
    tips: [qsTr("- Change my hair color on red"), qsTr("- Make me old"),
        qsTr("- Change room floor on dark wooden"), qsTr("- Make me with a mustache"),
        qsTr("- Makeup me like a model"), "", qsTr("Tips:"),
        qsTr("- Clearly describe what you want to change"),
        qsTr("- Upload the style or look as the reference"),
        qsTr("- Mention any objects, colors, or mood to add or remove"),
        qsTr("- Be precise: “Replace the sky with sunset”, not just “Make it better”")]
    generateEnabled: root.viewModel.isButtonEnabled
    // A tap that no control takes puts the keyboard away.
    onBackgroundClicked: root.forceActiveFocus()
    onGenerateClicked: {
        root.viewModel.submitPromptEdit();
        root.forceActiveFocus();
    }

    TextSetupModifier {
        objectName: "photosTitle"
        width: root.contentWidth
        text: qsTr("1. Select photo or image")
        font: Fonts.font("Onest-Medium", 16)
        color: "white"
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // Reaches 20 points past the page margins on both sides.
    Flickable {
        id: strip
        objectName: "photoStrip"
        x: -20
        width: root.contentWidth + 40
        height: stripRow.height
        contentWidth: stripRow.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.horizontal: ScrollBar {}

        // A mouse wheel turns the strip sideways while it has more than fits; otherwise
        // the page scrolls.
        WheelHandler {
            objectName: "stripWheel"
            enabled: strip.contentWidth > strip.width
            onWheel: event => {
                const delta = event.pixelDelta.x !== 0 || event.pixelDelta.y !== 0
                    ? (event.pixelDelta.x !== 0 ? event.pixelDelta.x : event.pixelDelta.y)
                    : (event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y) / 2;
                strip.contentX = Math.max(0, Math.min(strip.contentWidth - strip.width, strip.contentX - delta));
            }
        }

        Row {
            id: stripRow
            leftPadding: 20
            rightPadding: 20
            spacing: 8

            Grid {
                objectName: "addButtons"
                columns: root.isEmpty ? 2 : 1
                spacing: 8
                anchors.verticalCenter: parent.verticalCenter

                AddPhotoButton {
                    objectName: "selectImageButton"
                    width: root.addButtonWidth(implicitWidth)
                    text: qsTr("Select Image")
                    iconName: "plus"
                    iconSize: 16
                    onClicked: {
                        root.viewModel.selectImage();
                        root.forceActiveFocus();
                    }
                }
                AddPhotoButton {
                    objectName: "pasteImageButton"
                    width: root.addButtonWidth(implicitWidth)
                    text: qsTr("Paste Image")
                    iconName: "doc.on.clipboard.fill"
                    iconSize: 18
                    touchStyle: true
                    onClicked: root.viewModel.pasteImage()
                }
            }

            Repeater {
                objectName: "thumbnails"
                model: root.viewModel.thumbnails

                MaskedClip {
                    id: thumbnail
                    required property var image
                    required property int index
                    objectName: "thumbnail" + index
                    width: 100
                    height: 100
                    radius: 8

                    FilledPicture {
                        anchors.fill: parent
                        image: thumbnail.image
                        Accessible.role: Accessible.Graphic
                        Accessible.name: qsTr("Photo %1").arg(thumbnail.index + 1)
                    }

                    T.AbstractButton {
                        objectName: "removeButton" + thumbnail.index
                        anchors.top: parent.top
                        anchors.right: parent.right
                        width: 28
                        height: 28
                        padding: 4
                        Accessible.name: qsTr("Remove photo %1").arg(thumbnail.index + 1)
                        onClicked: root.viewModel.removeImage(thumbnail.index)
                        contentItem: TintedIcon {
                            name: "xmark.circle.fill"
                            color: "white"
                        }
                    }
                }
            }
        }
    }

    TextSetupModifier {
        objectName: "promptTitle"
        width: root.contentWidth
        topPadding: 20
        text: qsTr("2. Describe your idea")
        font: Fonts.font("Onest-Medium", 16)
        color: "white"
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    PromptEditor {
        id: editor
        objectName: "promptEditor"
        width: root.contentWidth
        text: root.viewModel.prompt
        onEdited: value => root.viewModel.prompt = value
    }
}
