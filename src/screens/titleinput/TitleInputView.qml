import QtQuick
import QtQuick.Templates as T
import Quendra.Ui
import Quendra.Screens.TitleInput

// The text for the box with its card grid (box), its colour grid (toy) or nothing (car).
// The text field holds the keyboard focus from the moment the screen is shown until a click
// lands elsewhere; nothing moves when it does.
Rectangle {
    id: root

    required property TitleInputViewModel viewModel

    function endTyping() {
        titleBox.endTyping()
    }

    color: Colors.bg

    Connections {
        target: root.viewModel
        function onShown() { titleBox.startTyping() }
    }

    // A tap on a card or a colour ends the typing too.
    Connections {
        target: root.viewModel.cards
        function onTapped() { root.endTyping() }
    }

    Connections {
        target: root.viewModel.colors
        function onTapped() { root.endTyping() }
    }

    // Clicks that no control takes end the typing.
    MouseArea {
        anchors.fill: parent
        onClicked: root.endTyping()
    }

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds

        MouseArea {
            width: scroller.width
            height: Math.max(content.height, scroller.height)
            onClicked: root.endTyping()
        }

        Column {
            id: content
            width: scroller.width
            topPadding: 72
            bottomPadding: 64 + root.viewModel.windowBottomInset
            spacing: 8

            TextSetupModifier {
                objectName: "heading"
                text: root.viewModel.heading
                font: Fonts.font("Onest-SemiBold", 18)
                color: "white"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            TextSetupModifier {
                objectName: "subtitle"
                text: root.viewModel.subtitle
                font: Fonts.font("Onest-Regular", 14)
                color: Colors.w40
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            TextFieldBox {
                id: titleBox
                fieldObjectName: "titleField"
                x: 1
                width: parent.width - 2
                text: root.viewModel.text
                placeholderText: qsTr("Text on Box")
                accessibleName: qsTr("Text on Box")
                onTextEdited: root.viewModel.text = titleBox.text
                onAccepted: root.viewModel.continueTapped()
            }

            Column {
                objectName: "cardBlock"
                visible: root.viewModel.offersCards
                width: parent.width
                topPadding: 16
                bottomPadding: 32
                spacing: 8

                TextSetupModifier {
                    objectName: "cardHeading"
                    text: qsTr("Select color for your box")
                    font: Fonts.font("Onest-Bold", 22)
                    color: "white"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Grid {
                    x: 1
                    width: parent.width - 2
                    columns: 2
                    spacing: 16

                    Repeater {
                        model: root.viewModel.offersCards ? root.viewModel.cards : null

                        TouchButtonStyle {
                            id: card

                            required property var model
                            required property int index
                            required property string name
                            required property string image
                            required property bool selected
                            required property bool dimmed

                            objectName: "card" + index
                            width: (parent.width - 16) / 2
                            height: implicitContentHeight
                            opacity: card.dimmed ? 0.5 : 1
                            Accessible.name: card.name
                            Accessible.checkable: true
                            Accessible.checked: card.selected
                            onClicked: card.model.selected = true

                            Behavior on opacity { DefaultAnimation {} }

                            contentItem: CardPicture {
                                image: card.image
                                selected: card.selected
                            }
                        }
                    }
                }
            }

            Column {
                objectName: "colorBlock"
                visible: root.viewModel.offersColors
                width: parent.width
                topPadding: 16
                spacing: 8

                TextSetupModifier {
                    objectName: "colorHeading"
                    text: qsTr("Choose your Toy’s color")
                    font: Fonts.font("Onest-Bold", 22)
                    color: "white"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Grid {
                    x: 1
                    width: parent.width - 2
                    columns: 4
                    spacing: 16

                    Repeater {
                        model: root.viewModel.offersColors ? root.viewModel.colors : null

                        T.AbstractButton {
                            id: swatch

                            required property var model
                            required property int index
                            required property string name
                            required property string hex
                            required property bool selected
                            required property bool dimmed

                            objectName: "color" + index
                            width: (parent.width - 3 * 16) / 4
                            height: width
                            opacity: swatch.dimmed ? 0.5 : 1
                            Accessible.name: swatch.name
                            Accessible.checkable: true
                            Accessible.checked: swatch.selected
                            onClicked: swatch.model.selected = true

                            Behavior on opacity { DefaultAnimation {} }

                            contentItem: Rectangle {
                                objectName: "swatch"
                                radius: 16
                                color: ColorHex.color(swatch.hex, 1)
                                border.width: 2
                                border.color: swatch.selected ? Colors.app : "transparent"

                                Behavior on border.color { DefaultColorAnimation {} }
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
        title: root.viewModel.barTitle
        hasBack: true
        onBack: root.viewModel.goBack()
        backdrop: scroller
    }

    ContinueFooter {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        topSpace: 54
        bottomSpace: 8
        continueEnabled: !root.viewModel.isContinueDisabled
        onContinueClicked: root.viewModel.continueTapped()
        onBackgroundClicked: root.endTyping()
    }

    // A card's picture at the card's width, in a rounded ring that shows the selection.
    component CardPicture: Item {
        id: cardPicture

        property string image
        property bool selected

        implicitHeight: picture.height

        CornerRing {
            id: pictureClip
            objectName: "cardPicture"
            width: cardPicture.width
            height: picture.height
            radius: 16

            Image {
                id: picture
                width: cardPicture.width
                height: sourceSize.width > 0 ? width * sourceSize.height / sourceSize.width : width
                source: "image://asset/" + cardPicture.image
                fillMode: Image.PreserveAspectFit
            }
        }

        Rectangle {
            objectName: "outline"
            anchors.fill: pictureClip
            radius: 16
            color: "transparent"
            border.width: 2
            border.color: cardPicture.selected ? Colors.app : "transparent"

            Behavior on border.color { DefaultColorAnimation {} }
        }
    }
}
