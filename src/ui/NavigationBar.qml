import QtQuick
import QtQuick.Templates as T
import Quendra.Ui

// The bar of pushed screens and of the create, try-on and settings pages: a centred title
// kept 50 points clear of the sides, an optional back button and the caller's content on the
// right. `leftButton` and `showLogo` are kept but draw nothing. The back button shows when
// `hasBack` is set and emits `back`.
Item {
    id: root

    property var title: undefined
    property bool hasBack: false
    property Component leftButton: null
    property Component rightButton: null
    property bool showLogo: false
    property Item backdrop: null
    property real topInset: 0

    signal back()

    implicitHeight: titleText.implicitHeight + 20

    NavigationBarBackground {
        anchors.fill: parent
        backdrop: root.backdrop
        topInset: root.topInset
    }

    Text {
        id: titleText
        objectName: "title"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16 + 50
        anchors.rightMargin: 16 + 50
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -2
        text: typeof root.title === "string" ? root.title : ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font: Fonts.font("Onest-SemiBold", 18)
        color: "white"
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // The 24-point arrow with 10 points around it, moved by (-10, +2), the button up by 4.
    T.AbstractButton {
        objectName: "backButton"
        Accessible.name: qsTr("Back")
        visible: root.hasBack
        enabled: root.hasBack
        x: 16 - 10
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 2 - 4
        width: 44
        height: 44
        padding: 10
        opacity: pressed ? 0.5 : 1
        onClicked: root.back()

        // Sized by the button alone: a picture that sized itself would feed back into its
        // own source size.
        contentItem: Item {
            TintedIcon {
                anchors.fill: parent
                name: "back"
                color: "white"
            }
        }
    }

    // Escape and Alt+Left go back as the arrow does, from the screen that holds the keyboard.
    BackKeys {
        enabled: root.hasBack
        onActivated: root.back()
    }

    Loader {
        objectName: "rightContent"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.rightButton
    }
}
