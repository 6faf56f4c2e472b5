import QtQuick
import Quendra.Ui
import Quendra.Screens.History

// One result: its picture covering the 300-point card with rounded corners (the tinted blur
// until it is decoded, or when it cannot be), "delete" at the top right and "save" at the
// bottom right. Tab to either button shows the whole cell.
Item {
    id: cell

    required property string recordId
    required property string fileName
    required property HistoryViewModel viewModel
    // The cell's place in the grid, from 1, by which screen readers name it.
    property int position: 0
    property bool leaving: false
    readonly property bool pictureShown: picture.ready

    enabled: !leaving
    KeyboardNavigation.revealWhole: true
    Accessible.ignored: leaving

    implicitHeight: 300

    // The tints have nothing under them to blur in the grid: plain rounded fills, cheap to
    // make for every cell scrolled in.
    Rectangle {
        objectName: "placeholderBlur"
        anchors.fill: parent
        radius: 20
        visible: !picture.ready
        color: Qt.rgba(Colors.bg.r, Colors.bg.g, Colors.bg.b, 0.5)
    }

    HistoryCellPicture {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        pictures: cell.viewModel.pictures
        fileName: cell.fileName
        cornerRadius: 20
        Accessible.role: Accessible.Graphic
        Accessible.name: qsTr("Result %1").arg(cell.position)
        Accessible.ignored: cell.leaving
    }

    TouchButtonStyle {
        objectName: "deleteButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        Accessible.name: qsTr("Delete result %1").arg(cell.position)
        Accessible.ignored: cell.leaving
        onClicked: cell.viewModel.deleteItem(cell.recordId)

        contentItem: CircleBlur {
            padding: 3
            icon: "cross"
            iconSize: 24
        }
    }

    TouchButtonStyle {
        objectName: "saveButton"
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 16
        Accessible.name: qsTr("Save result %1 to Photos").arg(cell.position)
        Accessible.ignored: cell.leaving
        onClicked: cell.viewModel.saveToPhotos(cell.recordId)

        contentItem: CircleBlur {
            padding: 8
            icon: "save"
            iconSize: 20
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "transparent"
        border.width: 1
        border.color: Colors.w25
    }

    component CircleBlur: Item {
        property real padding
        property string icon
        property real iconSize

        implicitWidth: iconSize + 2 * padding
        implicitHeight: implicitWidth

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(Colors.bg.r, Colors.bg.g, Colors.bg.b, 0.5)
        }

        TintedIcon {
            anchors.centerIn: parent
            width: parent.iconSize
            height: parent.iconSize
            name: parent.icon
            color: "white"
        }
    }
}
