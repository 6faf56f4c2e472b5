pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Quendra.Ui
import Quendra.Screens.ExpandImage

// The ratio grid: one card per ratio, two per row; a tap expands the photo to that ratio.
Rectangle {
    id: root

    required property ExpandImageViewModel viewModel

    color: Colors.bg

    // Everything the processing screen covers.
    Item {
        id: covered
        anchors.fill: parent

        Flickable {
            id: scroll
            objectName: "scroll"
            anchors.fill: parent
            contentHeight: content.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content
                x: 16
                width: scroll.width - 32
                spacing: 20

                Item { Layout.preferredHeight: 68 - content.spacing }

                TextSetupModifier {
                    objectName: "hint"
                    text: qsTr("Choose the ratio in which you want to expand the image")
                    alignment: Qt.AlignHCenter
                    font: Fonts.font("Onest-Medium", 16)
                    color: "white"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                GridLayout {
                    objectName: "ratioGrid"
                    Layout.fillWidth: true
                    columns: 2
                    rowSpacing: 20
                    columnSpacing: 8

                    Repeater {
                        model: root.viewModel.ratios

                        Item {
                            id: cell
                            required property string key
                            required property string name
                            required property string image
                            Layout.fillWidth: true
                            Layout.minimumWidth: 10
                            Layout.preferredHeight: 120

                            T.AbstractButton {
                                objectName: "ratio." + cell.key
                                anchors.centerIn: parent
                                width: 120
                                height: 120
                                text: cell.name
                                opacity: pressed ? 0.5 : 1
                                Accessible.name: text
                                onClicked: root.viewModel.expand(cell.key)

                                background: Rectangle {
                                    radius: 16
                                    color: Colors.w12
                                }

                                contentItem: Item {
                                    Column {
                                        anchors.centerIn: parent
                                        spacing: 12

                                        Image {
                                            objectName: "icon"
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            width: 40
                                            height: 40
                                            source: Assets.source(cell.image)
                                            sourceSize.width: 120
                                            sourceSize.height: 120
                                            fillMode: Image.Stretch
                                        }

                                        Text {
                                            objectName: "label"
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            text: cell.name
                                            textFormat: Text.PlainText
                                            horizontalAlignment: Text.AlignHCenter
                                            font: Fonts.font("Onest-SemiBold", 16)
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

        NavigationBar {
            objectName: "navigationBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            title: qsTr("Ratio")
            backdrop: scroll
            hasBack: true
            onBack: root.viewModel.back()
        }
    }
}
