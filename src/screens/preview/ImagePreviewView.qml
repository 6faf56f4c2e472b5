import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quendra.Ui
import Quendra.Screens.Preview

// The finished result with the blending and watermark boxes (when offered) and Share / Save.
Rectangle {
    id: root

    required property ImagePreviewViewModel viewModel

    color: Colors.bg

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.topMargin: 60
        spacing: 15

        CornerRing {
            id: imageArea
            objectName: "imageArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            radius: 20

            ImagePicture {
                id: original
                objectName: "originalPicture"
                readonly property real scaleToFill: PictureScale.fill(Qt.size(imageArea.width, imageArea.height), pictureSize)
                anchors.centerIn: parent
                width: pictureSize.width * scaleToFill
                height: pictureSize.height * scaleToFill
                image: root.viewModel.originalImage
                visible: root.viewModel.blending && pictureSize.width > 0
            }

            ImagePicture {
                id: result
                objectName: "resultPicture"
                readonly property real fillScale: PictureScale.fill(Qt.size(imageArea.width, imageArea.height), pictureSize)
                readonly property real fitScale: PictureScale.fit(Qt.size(imageArea.width, imageArea.height), pictureSize)
                readonly property real shownScale: fillScale + (fitScale - fillScale) * root.viewModel.fitProgress
                anchors.centerIn: parent
                width: pictureSize.width * shownScale
                height: pictureSize.height * shownScale
                image: root.viewModel.image
                opacity: root.viewModel.blending ? root.viewModel.opacity : 1

                Behavior on opacity {
                    NumberAnimation { duration: 350; easing.type: Easing.InOutQuad }
                }
            }

            Rectangle {
                objectName: "imageOutline"
                anchors.fill: parent
                radius: 20
                color: "transparent"
                border.width: 1
                border.color: Colors.w25
            }
        }

        Rectangle {
            objectName: "blendingBox"
            visible: root.viewModel.allowBlending
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            implicitHeight: blendingStack.implicitHeight + 32
            radius: 24
            color: Colors.grey06

            ColumnLayout {
                id: blendingStack
                anchors.fill: parent
                anchors.margins: 16
                spacing: 2

                RowLayout {
                    Layout.fillWidth: true

                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Blending")
                        textFormat: Text.PlainText
                        font: Fonts.font("Onest-Bold", 18)
                        color: "white"
                    }

                    Switch {
                        objectName: "blendingSwitch"
                        Accessible.name: qsTr("Blending")
                        checked: root.viewModel.blending
                        palette.dark: Colors.app
                        onToggled: root.viewModel.blending = checked
                    }
                }

                Slider {
                    objectName: "opacitySlider"
                    Accessible.name: qsTr("Blending opacity")
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: root.viewModel.opacity
                    enabled: root.viewModel.blending
                    palette.dark: Colors.app
                    onMoved: root.viewModel.opacity = value
                }
            }
        }

        Rectangle {
            objectName: "watermarkBox"
            visible: root.viewModel.showsWatermarkBox
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            implicitHeight: watermarkRow.implicitHeight + 32
            radius: 24
            color: Colors.grey06

            RowLayout {
                id: watermarkRow
                anchors.fill: parent
                anchors.margins: 16
                spacing: 8

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 4

                    TextSetupModifier {
                        text: qsTr("Help Quendra Growth")
                        font: Fonts.font("Onest-Bold", 18)
                        color: "white"
                    }

                    TextSetupModifier {
                        text: qsTr("Add Quendra watermark on right bottom corner helps other people to know about App")
                        font: Fonts.font("Onest-Regular", 12)
                        color: Colors.w40
                    }
                }

                Switch {
                    objectName: "watermarkSwitch"
                    Layout.alignment: Qt.AlignTop
                    Accessible.name: qsTr("Help Quendra Growth")
                    checked: root.viewModel.watermark
                    palette.dark: Colors.app
                    onToggled: root.viewModel.watermark = checked
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 6
            spacing: 16

            OutlinedAppButtonStyle {
                objectName: "shareButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 66
                text: qsTr("Share")
                iconName: "replay"
                enabled: !root.viewModel.isRendering
                onClicked: root.viewModel.shareResult()
            }

            AppButtonStyle {
                objectName: "saveButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 66
                text: qsTr("Save")
                iconName: "save"
                color: Colors.app
                foreground: "white"
                enabled: !root.viewModel.isRendering
                onClicked: root.viewModel.saveResult()
            }
        }
    }

    NavigationBar {
        objectName: "navigationBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: qsTr("Result")
        hasBack: true
        onBack: root.viewModel.back()
        backdrop: content
        // NavigationBar's Loader makes this in this file's context, but Qt 6.4's Loader cannot
        // make the bound components that would tell the linter so.
        // qmllint disable unqualified
        rightButton: Component {
            TouchButtonStyle {
                objectName: "doneButton"
                Accessible.name: qsTr("Done")
                padding: 4
                contentItem: TintedIcon {
                    width: 24
                    height: 24
                    transform: Translate { y: -2 }
                    name: "done"
                    color: "white"
                }
                onClicked: root.viewModel.done()
            }
        }
        // qmllint enable unqualified
    }
}
