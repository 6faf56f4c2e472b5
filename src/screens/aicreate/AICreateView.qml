import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quendra.Ui
import Quendra.Screens.AICreate

// The "Create" page: the photo strip, the prompt editor, "Generate" and the ideas and tips.
// The main frame's processing screen covers it while it generates.
Rectangle {
    id: root

    required property AICreateViewModel viewModel
    readonly property bool isEmpty: viewModel.imageCount === 0

    // Side by side the two add buttons share the width; stacked they keep their own size. The
    // strip is as high as its tallest entry.
    function addButtonWidth(naturalWidth) {
        return isEmpty ? width * 0.5 - 20 : naturalWidth;
    }

    color: Colors.bg

    // A tap that no control takes puts the keyboard away.
    MouseArea {
        objectName: "background"
        anchors.fill: parent
        onClicked: root.forceActiveFocus()
    }

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.y + content.height + 76
        boundsBehavior: Flickable.StopAtBounds

        MouseArea {
            width: scroller.contentWidth
            height: scroller.contentHeight
            onClicked: root.forceActiveFocus()
        }

        Column {
            id: content
            x: 16
            y: 60
            width: Math.max(0, scroller.width - 32)
            spacing: 8

            TextSetupModifier {
                objectName: "photosTitle"
                width: content.width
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
                width: content.width + 40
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

                        RoundedClip {
                            id: thumbnail
                            required property var modelData
                            required property int index
                            objectName: "thumbnail" + index
                            width: 100
                            height: 100
                            radius: 8

                            FilledPicture {
                                anchors.fill: parent
                                image: thumbnail.modelData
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
                width: content.width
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
                width: content.width
                text: root.viewModel.prompt
                onEdited: value => root.viewModel.prompt = value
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
                    onClicked: {
                        root.viewModel.submitPromptEdit();
                        root.forceActiveFocus();
                    }
                }
            }

            TipsText {
                width: content.width
                objectName: "tipsTitle"
                title: qsTr("Ideas and Tips")
                lines: [qsTr("- Change my hair color on red"), qsTr("- Make me old"),
                    qsTr("- Change room floor on dark wooden"), qsTr("- Make me with a mustache"),
                    qsTr("- Makeup me like a model"), "", qsTr("Tips:"),
                    qsTr("- Clearly describe what you want to change"),
                    qsTr("- Upload the style or look as the reference"),
                    qsTr("- Mention any objects, colors, or mood to add or remove"),
                    qsTr("- Be precise: “Replace the sky with sunset”, not just “Make it better”")]
            }
        }
    }

    NavigationBar {
        objectName: "navigationBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: qsTr("Create")
        backdrop: scroller
        Accessible.role: Accessible.TitleBar
        Accessible.name: qsTr("Create")
    }

    UploadDataConfirmationModifier {
        objectName: "consent"
        isPresented: root.viewModel.isConfiramtionPresented
        didAllow: () => root.viewModel.confirmUpload()
        onDismissed: root.viewModel.isConfiramtionPresented = false
    }
}
