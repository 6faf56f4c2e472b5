import QtQuick
import Quendra.Ui

// A short-lived toast: fades in with a spring, stays `duration` seconds, fades out and
// emits `completed` 0.3 s after the fade-out starts. The presenter gives it the screen's
// bounds; the toast sits in the middle, 36 points clear of the sides.
Item {
    id: root

    property string text
    property var icon: undefined
    property real duration: 2
    property Item backdrop: null

    signal completed()

    opacity: 0

    // A critically damped spring with a response of 0.5 s.
    Behavior on opacity {
        NumberAnimation { duration: 500; easing.type: Easing.OutCubic }
    }

    Component.onCompleted: opacity = 1

    Timer {
        interval: root.duration * 1000
        running: true
        onTriggered: root.opacity = 0
    }

    Timer {
        interval: root.duration * 1000 + 300
        running: true
        onTriggered: root.completed()
    }

    Item {
        id: toast
        objectName: "toast"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.text
        anchors.centerIn: parent
        width: content.width + 40
        height: content.height + 40

        Blur {
            anchors.fill: parent
            radius: 15
            backdrop: root.backdrop
            color: Qt.rgba(Colors.bg.r, Colors.bg.g, Colors.bg.b, 0.5)
        }

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 10

            readonly property bool hasIcon: typeof root.icon === "string" && root.icon !== ""
            readonly property real maximumWidth: root.width - 72 - 40

            Image {
                objectName: "icon"
                visible: content.hasIcon
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                source: content.hasIcon ? "image://asset/" + root.icon : ""
                sourceSize.width: 66
                sourceSize.height: 66
                fillMode: Image.PreserveAspectFit
            }

            Text {
                objectName: "text"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, content.maximumWidth - (content.hasIcon ? 32 : 0))
                text: root.text
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font: Fonts.font("Onest-Medium", 15)
                color: "white"
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 15
            color: "transparent"
            border.color: Colors.app
            border.width: 0.5
        }
    }
}
