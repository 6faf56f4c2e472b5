import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quendra.Ui
import Quendra.Screens.Home

// The home page: the featured-style slider, the AI tools, one carousel per catalogue section
// and a closing line. The root view's timer turns the slider; pulling the page down past its
// top fetches the catalogue again.
Rectangle {
    id: root

    required property HomeViewModel viewModel
    required property Timer timer
    readonly property real refreshDistance: 70

    color: Colors.bg

    Connections {
        target: root.timer
        function onTriggered() { root.viewModel.advanceSlide() }
    }

    Flickable {
        id: scroll
        objectName: "scroll"
        anchors.fill: parent
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.DragOverBounds
        // One refresh per pull, by a mouse drag or a touchpad, once the page is back at its top.
        property bool pullArmed: true
        onContentYChanged: {
            if (contentY >= 0) {
                pullArmed = true;
            } else if (pullArmed && contentY < -root.refreshDistance) {
                pullArmed = false;
                root.viewModel.refresh();
            }
        }

        ColumnLayout {
            id: content
            width: scroll.width
            spacing: 16

            Item { Layout.preferredHeight: 60 - content.spacing }

            HomeSlider {
                objectName: "slider"
                Layout.fillWidth: true
                Layout.preferredHeight: 360
                viewModel: root.viewModel
            }

            AIToolsBar {
                objectName: "aiToolsBar"
                Layout.fillWidth: true
                visible: root.viewModel.aiTools.count > 0
                aiTools: root.viewModel.aiTools
                onToolTapped: index => root.viewModel.selectToolAt(index)
            }

            Repeater {
                model: root.viewModel.styles

                StylesCarousel {
                    id: carousel
                    objectName: "section." + carousel.key
                    Layout.fillWidth: true
                    onStyleTapped: styleIndex => root.viewModel.selectStyleAt(carousel.index, styleIndex)
                }
            }

            TextSetupModifier {
                objectName: "closingText"
                text: qsTr("Do you want more styles?\nContact is via Settings")
                alignment: Qt.AlignHCenter
                font: Fonts.font("Onest-Medium", 10)
                color: Colors.grey20
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Item { Layout.preferredHeight: 100 - content.spacing }
        }
    }

    BusyIndicator {
        objectName: "refreshIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 60 + Math.max(0, -scroll.contentY - height) / 2
        width: 32
        height: 32
        visible: root.viewModel.isRefreshing || scroll.contentY < -8
        running: visible
        Accessible.name: qsTr("Refreshing")
    }

    MainNavigationBar {
        objectName: "navigationBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "Quendra"
        backdrop: scroll
        Accessible.role: Accessible.TitleBar
        Accessible.name: title
    }
}
