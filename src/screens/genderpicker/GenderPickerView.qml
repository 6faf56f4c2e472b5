pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quendra.Ui
import Quendra.Screens.GenderPicker

// Three human characters one below the other and two pets side by side; "Continue" waits
// for a choice.
Rectangle {
    id: root

    required property GenderPickerViewModel viewModel

    color: Colors.bg

    component CharacterCell: SelectedButtonStyle {
        id: cell

        required property string key
        required property string name
        required property string image

        objectName: "gender_" + key
        height: 66
        border: 1
        text: name
        isSelected: root.viewModel.gender === key
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: isSelected
        onClicked: root.viewModel.select(key)

        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 12

                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    sourceSize.width: 64
                    sourceSize.height: 64
                    source: "image://asset/" + cell.image
                    Accessible.ignored: true
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: cell.text
                    textFormat: Text.PlainText
                    font: Fonts.font("Onest-Medium", 15)
                    color: "white"
                }
            }
        }
    }

    component GroupTitle: TextSetupModifier {
        font: Fonts.font("Onest-SemiBold", 18)
        color: "white"
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Flickable {
            id: scroller
            objectName: "scroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: content.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollIndicator.vertical: ScrollIndicator {}

            Column {
                id: content
                x: 16
                width: scroller.width - 32
                topPadding: 68
                spacing: 8

                // Humans one below the other, pets side by side.
                Repeater {
                    model: root.viewModel.groups

                    Column {
                        id: group

                        required property string key
                        required property string title
                        required property ChoiceListModel items
                        required property int index

                        width: content.width
                        spacing: 8

                        Item {
                            width: parent.width
                            height: groupTitle.height + groupTitle.y

                            GroupTitle {
                                id: groupTitle
                                objectName: group.key + "Title"
                                y: group.index > 0 ? 16 : 0
                                text: group.title
                            }
                        }

                        Grid {
                            id: cells
                            width: parent.width
                            columns: group.key === "human" ? 1 : 2
                            spacing: 8

                            Repeater {
                                model: group.items

                                CharacterCell {
                                    width: (cells.width - (cells.columns - 1) * cells.spacing) / cells.columns
                                }
                            }
                        }
                    }
                }
            }
        }

        AppButtonStyle {
            objectName: "continueButton"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            Layout.preferredHeight: 66
            text: qsTr("Continue")
            color: Colors.app
            foreground: "white"
            enabled: !root.viewModel.isContinueDisabled
            Accessible.name: text
            onClicked: root.viewModel.continueTapped()
        }
    }

    NavigationBar {
        objectName: "navigationBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Character")
        hasBack: true
        onBack: root.viewModel.goBack()
        backdrop: scroller
    }
}
