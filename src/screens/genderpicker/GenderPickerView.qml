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

    readonly property var human: viewModel.groups[0]
    readonly property var pet: viewModel.groups[1]

    color: Colors.bg

    component CharacterCell: SelectedButtonStyle {
        id: cell

        required property var character

        objectName: "gender_" + character.rawValue
        height: 66
        border: 1
        text: character.label
        isSelected: root.viewModel.gender === character.rawValue
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: isSelected
        onClicked: root.viewModel.select(character.rawValue)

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
                    source: "image://asset/" + cell.character.image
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

                GroupTitle {
                    objectName: "humanTitle"
                    text: root.human.title
                }

                Repeater {
                    model: root.human.characters

                    CharacterCell {
                        required property var modelData
                        character: modelData
                        width: content.width
                    }
                }

                Item {
                    width: parent.width
                    height: petTitle.height + 16

                    GroupTitle {
                        id: petTitle
                        objectName: "petTitle"
                        y: 16
                        text: root.pet.title
                    }
                }

                Row {
                    width: parent.width
                    spacing: 8

                    Repeater {
                        model: root.pet.characters

                        CharacterCell {
                            required property var modelData
                            character: modelData
                            width: (content.width - 8) / 2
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
