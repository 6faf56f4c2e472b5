import QtQuick
import Quendra.Ui

// "Continue" over a fade into the background, `topSpace` below the fade's top edge and
// `bottomSpace` above the page's bottom. Clicks around the button end at `backgroundClicked`
// instead of reaching the page below.
Item {
    id: root

    property real topSpace: 60
    property real bottomSpace: 16
    property bool continueEnabled: true

    signal continueClicked()
    signal backgroundClicked()

    height: topSpace + 66 + bottomSpace

    BottomFade {
        anchors.fill: parent
        solidFrom: 0.3
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.backgroundClicked()
    }

    Rectangle {
        x: 16
        y: root.topSpace
        width: parent.width - 32
        height: 66
        radius: height / 2
        color: Colors.bg

        AppButtonStyle {
            objectName: "continueButton"
            anchors.fill: parent
            text: qsTr("Continue")
            color: Colors.app
            foreground: "white"
            enabled: root.continueEnabled
            Accessible.name: text
            onClicked: root.continueClicked()
        }
    }
}
