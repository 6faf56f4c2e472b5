pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quendra.Ui
import Quendra.Screens.History

// The kept results as a two-column grid, newest first, under the "History" bar; when there
// are none, a placeholder whose "Generate" goes back. The last removal fades to it.
Rectangle {
    id: root

    required property HistoryViewModel viewModel

    color: Colors.bg

    GridView {
        id: grid
        objectName: "grid"

        readonly property real columnSpacing: 8
        readonly property real rowSpacing: 12

        // Each cell carries half the column spacing on either side.
        anchors.fill: parent
        anchors.leftMargin: 16 - columnSpacing / 2
        anchors.rightMargin: 16 - columnSpacing / 2
        topMargin: 60
        bottomMargin: 16 - rowSpacing
        cellWidth: width / 2
        cellHeight: 300 + rowSpacing
        cacheBuffer: 600
        // Pools the cells where the grid supports it; Qt 6.4's GridView still makes each cell
        // anew, so the cells are kept cheap to make.
        reuseItems: true
        opacity: root.viewModel.isEmpty ? 0 : 1
        visible: opacity > 0
        model: root.viewModel.items
        ScrollBar.vertical: ScrollBar {}

        Behavior on opacity { NumberAnimation { duration: 350 } }

        delegate: Item {
            id: slot

            required property string recordId
            required property string fileName
            required property int index
            // Set when the grid starts removing this cell, which stays for the fade; a cell the
            // grid takes from its pool for another result is in use again.
            property bool removing: false

            width: grid.cellWidth
            height: grid.cellHeight
            GridView.onRemove: removing = true
            GridView.onReused: removing = false

            HistoryCell {
                objectName: "cell_" + slot.recordId
                x: grid.columnSpacing / 2
                width: slot.width - grid.columnSpacing
                height: 300
                recordId: slot.recordId
                fileName: slot.fileName
                position: slot.index + 1
                viewModel: root.viewModel
                // A cell on its way out, or kept unused in the pool (no index), is no longer
                // offered to screen readers or taps.
                leaving: slot.removing || slot.index < 0
            }
        }

        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 350 }
            NumberAnimation { property: "scale"; to: 0.8; duration: 350 }
        }
        displaced: Transition {
            NumberAnimation { properties: "x,y"; duration: 350; easing.type: Easing.InOutQuad }
        }
    }

    Item {
        objectName: "placeholder"
        anchors.fill: parent
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        opacity: root.viewModel.isEmpty ? 1 : 0
        visible: opacity > 0

        Behavior on opacity { NumberAnimation { duration: 350 } }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Item {
                width: parent.width
                height: placeholderImage.height + 12

                TintedIcon {
                    id: placeholderImage
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 96
                    height: 88
                    name: "placeholder.history"
                    color: Colors.app
                }
            }

            TextSetupModifier {
                objectName: "placeholderTitle"
                text: qsTr("No generated packs")
                alignment: Qt.AlignHCenter
                font: Fonts.font("Onest-SemiBold", 22)
                color: "white"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            TextSetupModifier {
                objectName: "placeholderSubtitle"
                text: qsTr("Your generated packs will be displayed here")
                alignment: Qt.AlignHCenter
                font: Fonts.font("Onest-Regular", 14)
                color: "white"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        AppButtonStyle {
            objectName: "generateButton"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            height: 66
            text: qsTr("Generate")
            Accessible.name: text
            color: Colors.app
            foreground: "white"
            onClicked: root.viewModel.generateTapped()

            contentItem: ButtonLabel {
                text: qsTr("Generate")
                iconName: "generate"
                color: "white"
            }
        }
    }

    NavigationBar {
        objectName: "navigationBar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("History")
        backdrop: grid
        hasBack: true
        onBack: root.viewModel.close()
    }
}
