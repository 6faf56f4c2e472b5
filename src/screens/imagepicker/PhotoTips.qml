import QtQuick
import QtQuick.Layouts
import Quendra.Ui

// What makes a good photo: two example pictures above the card of rules.
ColumnLayout {
    id: root

    objectName: "photoTips"
    spacing: 16

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Repeater {
            model: [
                { label: qsTr("Good photo:"), image: "tips.ok" },
                { label: qsTr("Bad photo:"), image: "tips.bad" }
            ]

            ColumnLayout {
                id: tip
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 10

                TextSetupModifier {
                    text: tip.modelData.label
                    font: Fonts.font("Onest-Regular", 14)
                    color: "white"
                }

                Image {
                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight > 0 ? width * implicitHeight / implicitWidth : width
                    source: "image://asset/" + tip.modelData.image
                    fillMode: Image.PreserveAspectFit
                    Accessible.role: Accessible.Graphic
                    Accessible.name: tip.modelData.label
                }
            }
        }
    }

    Rectangle {
        objectName: "tipsCard"
        Layout.fillWidth: true
        implicitHeight: card.implicitHeight + 32
        radius: 24
        color: Colors.grey06

        ColumnLayout {
            id: card
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            anchors.topMargin: 16
            anchors.bottomMargin: 16
            spacing: 10

            TextSetupModifier {
                objectName: "tipsTitle"
                text: qsTr("Upload a Photo or Take One Now:")
                font: Fonts.font("Onest-SemiBold", 18)
                color: "white"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Repeater {
                model: [qsTr("Bright, clear photo"), qsTr("Full body visible"), qsTr("No strong shadows or filters"),
                    qsTr("Avoid group shots")]

                RowLayout {
                    id: rule
                    required property string modelData
                    Layout.fillWidth: true
                    spacing: 10

                    TintedIcon {
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        name: "star"
                        color: Colors.app
                    }

                    Text {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: rule.modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font: Fonts.font("Onest-Medium", 16)
                        color: "white"
                    }
                }
            }
        }
    }

    // Room for the buttons over the bottom of the screen.
    Item {
        Layout.preferredHeight: 150
    }
}
