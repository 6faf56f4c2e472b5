import QtQuick
import QtQuick.Controls.Basic
import Quendra.Ui
import Quendra.Screens.ItemsPicker

// A field for attributes of the user's own above seven sections of items, two to a row.
// An item that stands in two sections is one choice, shown in both cells.
Rectangle {
    id: root

    required property ItemsPickerViewModel viewModel

    function endTyping() {
        customBox.endTyping()
    }

    Connections {
        target: root.viewModel
        function onItemTapped() { root.endTyping() }
    }

    color: Colors.bg

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        // Clicks that no control takes end the typing.
        MouseArea {
            width: scroller.width
            height: Math.max(content.height, scroller.height)
            onClicked: root.endTyping()
        }

        Column {
            id: content
            x: 16
            width: scroller.width - 32
            topPadding: 72
            bottomPadding: 120
            spacing: 8

            Column {
                width: parent.width
                spacing: 8

                TextSetupModifier {
                    objectName: "heading"
                    text: qsTr("Add attributes to your box")
                    font: Fonts.font("Onest-SemiBold", 18)
                    color: "white"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                TextSetupModifier {
                    objectName: "subtitle"
                    text: qsTr("Choose from the list or type 1–4 items separated by commas (e.g. laptop, coffee, camera).")
                    font: Fonts.font("Onest-Regular", 14)
                    color: Colors.w40
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Column {
                width: parent.width
                topPadding: 20
                spacing: 24

                Column {
                    width: parent.width
                    spacing: 12

                    TextSetupModifier {
                        objectName: "customHeading"
                        height: 22
                        text: qsTr("Type custom attributes")
                        font: Fonts.font("Onest-Medium", 18)
                        color: "white"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }

                    TextFieldBox {
                        id: customBox
                        fieldObjectName: "customField"
                        width: parent.width
                        text: root.viewModel.customItems
                        placeholderText: qsTr("Laptop, coffee, camera, smartphone")
                        accessibleName: qsTr("Type custom attributes")
                        onTextEdited: root.viewModel.customItems = customBox.text
                    }
                }

                Repeater {
                    model: root.viewModel.sections

                    Column {
                        id: section

                        required property string title
                        required property ChoiceListModel items
                        required property int index

                        objectName: "section" + section.index
                        width: parent.width
                        spacing: 8

                        TextSetupModifier {
                            objectName: "sectionTitle"
                            text: section.title
                            font: Fonts.font("Onest-SemiBold", 22)
                            color: "white"
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }

                        Grid {
                            width: parent.width
                            columns: 2
                            spacing: 8

                            Repeater {
                                model: section.items

                                SelectedButtonStyle {
                                    id: cell

                                    required property var model
                                    required property string key
                                    required property string name
                                    required property string image
                                    required property bool selected

                                    objectName: "item_" + cell.key
                                    width: (parent.width - 8) / 2
                                    height: 66
                                    border: 1
                                    text: cell.name
                                    isSelected: cell.selected
                                    Accessible.name: text
                                    Accessible.checkable: true
                                    Accessible.checked: isSelected
                                    onClicked: cell.model.selected = !cell.selected

                                    contentItem: Item {
                                        Row {
                                            anchors.centerIn: parent
                                            spacing: 10

                                            Image {
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: 24
                                                height: 24
                                                sourceSize.width: 48
                                                sourceSize.height: 48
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
                            }
                        }
                    }
                }
            }
        }
    }

    NavigationBar {
        objectName: "navigationBar"
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Choose Attributes")
        hasBack: true
        onBack: root.viewModel.goBack()
        backdrop: scroller
    }

    ContinueFooter {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        topSpace: 60
        bottomSpace: 16
        continueEnabled: !root.viewModel.isContinueDisabled
        onContinueClicked: root.viewModel.continueTapped()
        onBackgroundClicked: root.endTyping()
    }
}
