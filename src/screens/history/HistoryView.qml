pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quendra.Ui
import Quendra.Screens.History

// The kept results as a two-column grid, newest first, under the "History" bar; when there
// are none, a placeholder whose "Generate" goes back. The last removal fades to it. While
// another program holds the history locked, a notice says so instead of the placeholder.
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
        KeyboardNavigation.coveredTop: navigationBar.height
        KeyboardNavigation.tabsInModelOrder: true
        bottomMargin: 16 - rowSpacing
        cellWidth: width / 2
        cellHeight: 300 + rowSpacing
        cacheBuffer: 600
        opacity: root.viewModel.isEmpty ? 0 : 1
        visible: opacity > 0
        model: root.viewModel.items
        ScrollBar.vertical: ScrollBar {}

        Behavior on opacity { NumberAnimation { duration: 350 } }

        // A bare slot per result: the grid makes one anew for each result scrolled in, and
        // the slot borrows its cell from the pool.
        delegate: Item {
            id: slot

            required property string recordId
            required property string fileName
            required property int index
            // Set when the grid starts removing this slot, which stays for the fade.
            property bool removing: false
            property HistoryCell cell: null

            width: grid.cellWidth
            height: grid.cellHeight
            GridView.onRemove: removing = true
            Component.onCompleted: cell = cells.lend(slot)
            Component.onDestruction: cells.takeBack(cell)
        }

        remove: Transition {
            NumberAnimation { property: "opacity"; to: 0; duration: 350 }
            NumberAnimation { property: "scale"; to: 0.8; duration: 350 }
        }
        displaced: Transition {
            NumberAnimation { properties: "x,y"; duration: 350; easing.type: Easing.InOutQuad }
        }
    }

    HistoryCellPool {
        id: cells
        viewModel: root.viewModel
        inset: grid.columnSpacing / 2
    }

    Item {
        objectName: "placeholder"
        anchors.fill: parent
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        opacity: root.viewModel.isEmpty && !root.viewModel.isHistoryLocked ? 1 : 0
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

    TextSetupModifier {
        objectName: "lockedNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        anchors.verticalCenter: parent.verticalCenter
        visible: root.viewModel.isHistoryLocked
        text: qsTr("The history is in use by another program. It shows here once it is free.")
        alignment: Qt.AlignHCenter
        font: Fonts.font("Onest-Regular", 14)
        color: "white"
    }

    NavigationBar {
        id: navigationBar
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
