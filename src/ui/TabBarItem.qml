import QtQuick
import QtQuick.Templates as T
import Quendra.Ui

// One tab-bar item: icon over title, white; when selected drawn in the "app"-"app3" gradient
// on a "w12" blur with a "w12" rim. The highlight follows a selection change in 0.2 s.
// Screen readers read it as a page tab named by its title, selected or not; a tap only reports
// itself (the bar's owner selects), so the button does not check itself.
T.TabButton {
    id: control

    property string title
    property string iconName
    property bool isSelected: false
    property Item backdrop: null
    readonly property real highlight: isSelected ? 1 : 0

    checkable: false
    Accessible.name: title
    Accessible.selectable: true
    Accessible.selected: isSelected
    Accessible.checkable: true
    Accessible.checked: isSelected

    padding: 0
    implicitWidth: label.width + 36
    implicitHeight: label.height + 16

    Item {
        id: highlightLayer
        objectName: "highlight"
        anchors.fill: parent
        opacity: control.highlight

        Behavior on opacity {
            NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
        }

        Blur {
            anchors.fill: parent
            radius: 30
            backdrop: control.backdrop
            color: Colors.w12
        }

        GradientOutline {
            anchors.fill: parent
            radius: 30
            fallbackColor: Colors.w12
            gradient: Gradient {
                GradientStop { position: 0; color: Colors.w12 }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }

    Column {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        spacing: 4

        Item {
            width: 24
            height: 24
            anchors.horizontalCenter: parent.horizontalCenter

            TintedIcon {
                id: iconImage
                anchors.fill: parent
                name: control.iconName
                color: "white"
            }
        }

        Text {
            id: titleText
            anchors.horizontalCenter: parent.horizontalCenter
            text: control.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: Fonts.font("Onest-SemiBold", 12)
            color: control.isSelected ? Colors.app : "white"
        }
    }

    Loader {
        anchors.fill: label
        active: control.isSelected
        // The Loader makes this in this file's context, but Qt 6.4's Loader cannot make the
        // bound components that would tell the linter so.
        // qmllint disable unqualified
        sourceComponent: GradientForeground {
            source: label
            startColor: Colors.app
            endColor: Colors.app3
            start: Qt.point(0, 0)
            end: Qt.point(width, height / 2)
        }
        // qmllint enable unqualified
    }
}
