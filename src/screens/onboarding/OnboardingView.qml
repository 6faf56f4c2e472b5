pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quendra.Ui
import Quendra.Screens.Onboarding

// Five full-screen pictures with their texts, page dots and "Continue". Pages change only
// through "Continue"; in the rating mode the button pulses and the subtitles are dimmed.
Rectangle {
    id: root

    required property OnboardingViewModel viewModel

    color: Colors.bg2

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        ListView {
            id: pager
            objectName: "pager"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 350
            interactive: false
            clip: true
            currentIndex: root.viewModel.page
            model: root.viewModel.pages

            delegate: Item {
                id: pageItem

                required property string title
                required property string subtitle
                required property string image
                required property int index

                objectName: "page" + index
                width: pageItem.ListView.view.width
                height: pageItem.ListView.view.height

                Image {
                    anchors.fill: parent
                    source: "image://asset/" + pageItem.image
                    fillMode: Image.PreserveAspectCrop
                    verticalAlignment: Image.AlignTop
                }

                Item {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: texts.height + 20

                    BottomFade {
                        anchors.fill: parent
                        solidFrom: 0.2
                        solidColor: Colors.bg2
                    }

                    Column {
                        id: texts
                        anchors.bottom: parent.bottom
                        width: parent.width
                        spacing: 8

                        // Only the page on screen is read.
                        TextSetupModifier {
                            objectName: "title"
                            Accessible.role: Accessible.Heading
                            Accessible.ignored: !pageItem.ListView.isCurrentItem
                            text: pageItem.title
                            alignment: Qt.AlignHCenter
                            font: Fonts.font("Onest-Bold", 32)
                            color: "white"
                        }

                        TextSetupModifier {
                            objectName: "subtitle"
                            Accessible.ignored: !pageItem.ListView.isCurrentItem
                            text: pageItem.subtitle
                            alignment: Qt.AlignHCenter
                            font: Fonts.font("Onest-Regular", 14)
                            color: "white"
                            opacity: root.viewModel.isRatingMode ? 0.5 : 1
                        }
                    }
                }

                // Takes a swipe away from the pages, so it changes nothing.
                DragHandler {
                    target: null
                    dragThreshold: 10
                }
            }
        }

        Column {
            Layout.fillWidth: true
            spacing: 8

            Row {
                objectName: "dots"
                anchors.horizontalCenter: parent.horizontalCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Page %1 of %2").arg(root.viewModel.page + 1).arg(pager.count)
                topPadding: 18
                bottomPadding: 18
                spacing: 8

                Repeater {
                    model: root.viewModel.pages

                    Rectangle {
                        required property int index
                        objectName: "dot" + index
                        width: 24
                        height: 6
                        radius: 3
                        color: index <= root.viewModel.page ? Colors.app : Colors.w25
                    }
                }
            }

            // Pulses between 1 and 1.01 in the rating mode, on top of the press feedback.
            Item {
                objectName: "continuePulse"
                readonly property bool pulsing: pulse.running
                x: 16
                width: parent.width - 32
                height: 66

                SequentialAnimation on scale {
                    id: pulse
                    running: root.viewModel.isRatingMode
                    loops: Animation.Infinite
                    NumberAnimation { from: 1; to: 1.01; duration: 330; easing.type: Easing.InQuad }
                    NumberAnimation { from: 1.01; to: 1; duration: 330; easing.type: Easing.OutQuad }
                }

                AppButtonStyle {
                    objectName: "continueButton"
                    anchors.fill: parent
                    text: qsTr("Continue")
                    color: Colors.app
                    foreground: "white"
                    onClicked: root.viewModel.continueTapped()
                }
            }

            // Keeps one line of 13-point text free below the button.
            Item {
                width: parent.width
                height: spacer.height

                FontMetrics {
                    id: spacer
                    font: Fonts.font("Onest-Regular", 13)
                }
            }
        }
    }
}
