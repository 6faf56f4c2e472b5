pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quendra.Ui
import Quendra.Screens.Home

// One catalogue section (a delegate of the sections list): its title and description over a
// row of 140 × 180 style cards.
ColumnLayout {
    id: root

    required property string key
    required property string title
    required property string description
    required property CatalogueListModel styles
    required property int index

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
            text: root.title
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
            text: root.description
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
        model: root.styles

        delegate: TouchButtonStyle {
            id: card
            required property string key
            required property string title
            required property string image
            required property int index
            objectName: "style." + card.key
            width: 140
            height: 180
            text: card.title
            Accessible.name: text
            onClicked: root.styleTapped(index)

            contentItem: CornerRing {
                radius: 16

                AppAsyncImage {
                    anchors.fill: parent
                    url: card.image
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
                    text: card.title
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: Fonts.font("Onest-Bold", 14)
                    color: "white"
                }
            }
        }
    }
}
