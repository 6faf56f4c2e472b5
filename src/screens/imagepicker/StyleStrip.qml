pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quendra.Ui
import Quendra.Screens.ImagePicker

// The other styles of the section, in a row that scrolls sideways; the chosen one outlined.
ColumnLayout {
    id: root

    required property ImagePickerViewModel viewModel

    objectName: "styleStrip"
    spacing: 8

    TextSetupModifier {
        objectName: "styleTitle"
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        text: qsTr("Style")
        font: Fonts.font("Onest-SemiBold", 18)
        color: "white"
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    ListView {
        id: cells
        objectName: "styleCells"
        Layout.fillWidth: true
        Layout.preferredHeight: 150 + 7 + 20 + 3
        orientation: ListView.Horizontal
        spacing: 8
        leftMargin: 16
        rightMargin: 16
        clip: true
        model: root.viewModel.sectionStyles

        // Centres the current style whenever the strip is laid out anew, kept within the row's
        // ends so a style near either end is wholly visible.
        function showCurrentStyle() {
            if (width <= 0 || count === 0 || root.viewModel.initialStyleIndex < 0)
                return;
            positionViewAtIndex(root.viewModel.initialStyleIndex, ListView.Center);
            const first = originX - leftMargin;
            const last = originX + contentWidth + rightMargin - width;
            contentX = Math.max(first, Math.min(contentX, Math.max(first, last)));
        }
        onWidthChanged: showCurrentStyle()
        onCountChanged: showCurrentStyle()
        Component.onCompleted: showCurrentStyle()

        delegate: TouchButtonStyle {
            id: cell

            required property string key
            required property string name
            required property string image
            required property int index
            readonly property bool selected: index === root.viewModel.selectedStyleIndex

            objectName: "styleCell_" + key
            Accessible.name: name
            Accessible.checkable: true
            Accessible.checked: selected
            padding: 1.5
            onClicked: root.viewModel.selectStyleAt(index)

            contentItem: Column {
                spacing: 7

                Item {
                    width: 120
                    height: 150

                    CornerRing {
                        objectName: "cellPicture"
                        anchors.fill: parent
                        radius: 16

                        AppAsyncImage {
                            anchors.fill: parent
                            url: cell.image
                        }

                        Rectangle {
                            anchors.fill: parent
                            gradient: Gradient {
                                GradientStop { position: 0.5; color: "transparent" }
                                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.8) }
                            }
                        }
                    }

                    Rectangle {
                        objectName: "outline"
                        anchors.fill: parent
                        anchors.margins: -0.75
                        radius: 16
                        color: "transparent"
                        border.width: 1.5
                        border.color: cell.selected ? Colors.app : "transparent"

                        Behavior on border.color { ColorAnimation { duration: 350 } }
                    }
                }

                Text {
                    objectName: "cellTitle"
                    width: 120
                    text: cell.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fonts.font("Onest-Medium", 14)
                    color: cell.selected ? Colors.app : "white"
                }
            }
        }
    }
}
