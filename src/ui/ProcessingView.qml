import QtQuick
import QtQuick.Window
import Quendra.Ui

// The generation-in-progress screen laid over everything. With a title it shows that title;
// without one it shows an activity message that changes every `messageInterval` ms.
Item {
    id: root

    property var title: undefined
    property int messageInterval: 10000
    property Item backdrop: null
    readonly property string shownTitle: titleText.text
    readonly property bool holdsKeyboard: true
    // Screen readers reach nothing under it while it shows.
    readonly property bool modalLayer: true

    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Processing")

    function holdKeyboard() {
        // Two processing screens never pass the focus back and forth.
        const focused = Window.activeFocusItem;
        if (root.visible && !root.activeFocus && !(focused instanceof ProcessingView))
            root.forceActiveFocus();
    }

    // Nor can the keyboard reach anything under it: it takes the focus, keeps it and swallows
    // every key and shortcut.
    Component.onCompleted: holdKeyboard()
    // Qt 6.4's type description lists Qt.callLater as a property, not a method.
    onActiveFocusChanged: if (!activeFocus) Qt.callLater(root.holdKeyboard) // qmllint disable type
    onVisibleChanged: holdKeyboard()
    Keys.onShortcutOverride: event => event.accepted = true
    Keys.onPressed: event => event.accepted = true
    Keys.onReleased: event => event.accepted = true

    ProcessingTitle {
        id: source
        objectName: "titleSource"
        givenTitle: root.title
        interval: root.messageInterval
    }

    // Nothing under the processing screen can be used while it shows.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Blur {
        anchors.fill: parent
        backdrop: root.backdrop
        // The screen under it stands still while a generation runs.
        live: false
        color: Qt.rgba(Colors.bg.r, Colors.bg.g, Colors.bg.b, 0.5)
    }

    Column {
        id: stack
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 10

        TintedIcon {
            id: icon
            objectName: "generateIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            name: "generate"
            color: Colors.app

            // Any change redraws the whole window, and a running animation asks for a frame at
            // every vsync. The icon's edges move by 0.6 points at most, so the pulse reads its
            // ease-in curve every 125 ms and goes in steps of 0.3 points: four frames a second.
            property int pulseTick: 0
            readonly property real pulse: {
                const t = (pulseTick % 8) / 4;
                return t <= 1 ? t * t : (2 - t) * (2 - t);
            }
            scale: 1.0 + Math.round(pulse * 0.03 / 0.015) * 0.015

            Timer {
                interval: 125
                repeat: true
                running: true
                onTriggered: icon.pulseTick += 1
            }
        }

        Text {
            id: titleText
            objectName: "title"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            width: parent.width
            text: source.title === undefined ? "Loading..." : source.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font: Fonts.font("Onest-SemiBold", 24)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            color: "white"

            Behavior on text {
                SequentialAnimation {
                    NumberAnimation { target: titleText; property: "opacity"; to: 0; duration: 250; easing.type: Easing.InOutQuad }
                    PropertyAction {}
                    NumberAnimation { target: titleText; property: "opacity"; to: 1; duration: 250; easing.type: Easing.InOutQuad }
                }
            }
        }

        Text {
            width: parent.width
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: qsTr("Please don’t close the app while\nwe work our magic")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font: Fonts.font("Onest-Regular", 15)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            color: "white"
        }
    }

    Text {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        text: qsTr("It usually takes about 2-5 minutes")
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        font: Fonts.font("Onest-Regular", 10)
        color: "white"
        opacity: 0.5
    }
}
