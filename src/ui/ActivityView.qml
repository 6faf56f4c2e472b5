import QtQuick
import QtQuick.Controls.Basic
import Quendra.Ui

// The dimmed activity overlay: a spinner on a tinted blur over black at 0.7.
Item {
    id: root

    property Item backdrop: null

    opacity: 0

    Behavior on opacity {
        NumberAnimation { duration: 350; easing.type: Easing.InOutQuad }
    }

    Component.onCompleted: opacity = 1

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.7
    }

    Item {
        anchors.centerIn: parent
        width: spinner.width + 40
        height: spinner.height + 40

        Blur {
            anchors.fill: parent
            radius: 20
            backdrop: root.backdrop
            color: Qt.rgba(Colors.bg.r, Colors.bg.g, Colors.bg.b, 0.5)
        }

        BusyIndicator {
            id: spinner
            objectName: "spinner"
            Accessible.name: qsTr("Loading")
            anchors.centerIn: parent
            running: true
            palette.dark: "white"
        }
    }
}
