pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quendra.Ui
import Quendra.Screens.Home

// "AI Tools" over a three-column grid of tool titles; the picture of a tool is not shown.
ColumnLayout {
    id: root

    property CatalogueListModel aiTools

    signal toolTapped(int index)

    spacing: 12

    TextSetupModifier {
        objectName: "aiToolsTitle"
        // One line: a wrapped text would change its height with the width the layout gives it.
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        text: qsTr("AI Tools")
        font: Fonts.font("Onest-SemiBold", 18)
        color: "white"
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    GridLayout {
        objectName: "aiToolsGrid"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        columns: 3
        columnSpacing: 8
        rowSpacing: 8

        Repeater {
            model: root.aiTools

            T.AbstractButton {
                id: tool
                required property string key
                required property string title
                required property int index
                objectName: "tool." + tool.key
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                Layout.preferredWidth: 10
                Layout.preferredHeight: 44
                text: tool.title
                opacity: pressed ? 0.5 : 1
                Accessible.name: text
                onClicked: root.toolTapped(tool.index)

                contentItem: Text {
                    objectName: "toolTitle"
                    text: tool.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                    font: Fonts.font("Onest-Medium", 14)
                    color: "white"
                }
            }
        }
    }
}
