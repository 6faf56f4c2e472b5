import QtQuick
import QtQuick.Layouts
import Quendra.Ui

// One catalogue section: its title and description over a row of 140 × 180 style cards.
ColumnLayout {
    id: root

    property var section: ({})

    signal styleTapped(int index)

    spacing: 12

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        spacing: 4

        TextSetupModifier {
            objectName: "sectionTitle"
            // One line: a wrapped text would change its height with the width the layout gives it.
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            text: root.section.title ?? ""
            font: Fonts.font("Onest-SemiBold", 18)
            color: "white"
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        TextSetupModifier {
            objectName: "sectionDescription"
            // One line: a wrapped text would change its height with the width the layout gives it.
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            text: root.section.description ?? ""
            font: Fonts.font("Onest-Regular", 12)
            color: Colors.w40
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    ListView {
        objectName: "styleCards"
        Layout.fillWidth: true
        Layout.preferredHeight: 180
        Layout.bottomMargin: 8
        orientation: ListView.Horizontal
        spacing: 8
        leftMargin: 16
        rightMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        model: root.section.styles ?? []

        delegate: TouchButtonStyle {
            id: card
            required property var modelData
            required property int index
            objectName: "style." + modelData.id
            width: 140
            height: 180
            text: modelData.title
            Accessible.name: text
            onClicked: root.styleTapped(index)

            contentItem: CornerRing {
                radius: 16

                AppAsyncImage {
                    anchors.fill: parent
                    url: card.modelData.image
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: parent.height / 2
                    gradient: Gradient {
                        GradientStop { position: 0; color: "transparent" }
                        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.8) }
                    }
                }

                Text {
                    objectName: "styleTitle"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 12
                    text: card.modelData.title
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Fonts.font("Onest-Bold", 14)
                    color: "white"
                }
            }
        }
    }
}
