import QtQuick
import Quendra.Ui

// A generation page under its bar: the caller's fields, "Generate" with 32 points above and
// below, then the tips, scrolling together. The window's processing screen covers the page while
// it generates.
Rectangle {
    id: root

    property string title
    property string tipsName
    property string tipsTitle
    property list<string> tips
    property bool generateEnabled
    readonly property real contentWidth: content.width
    default property alias fields: fieldColumn.data

    signal generateClicked()
    signal backgroundClicked()

    color: Colors.bg

    MouseArea {
        objectName: "background"
        anchors.fill: parent
        onClicked: root.backgroundClicked()
    }

    Flickable {
        id: scroller
        objectName: "scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.y + content.height + 76
        boundsBehavior: Flickable.StopAtBounds

        MouseArea {
            width: scroller.contentWidth
            height: scroller.contentHeight
            onClicked: root.backgroundClicked()
        }

        Column {
            id: content
            x: 16
            y: 60
            width: Math.max(0, scroller.width - 32)
            spacing: 8

            Column {
                id: fieldColumn
                width: content.width
                spacing: 8
            }

            Item {
                width: content.width
                height: generateButton.height + 64

                GenerateButton {
                    id: generateButton
                    objectName: "generateButton"
                    y: 32
                    width: parent.width
                    enabled: root.generateEnabled
                    onClicked: root.generateClicked()
                }
            }

            TipsText {
                objectName: root.tipsName
                width: content.width
                title: root.tipsTitle
                lines: root.tips
            }
        }
    }

    NavigationBar {
        objectName: "navigationBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: root.title
        backdrop: scroller
        Accessible.role: Accessible.TitleBar
        Accessible.name: root.title
    }
}
