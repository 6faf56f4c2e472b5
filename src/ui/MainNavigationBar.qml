import QtQuick
import Quendra.Ui

// The home page's bar: a large leading title with the caller's content at the trailing edge.
Item {
    id: root

    property string title
    property Component rightButton: null
    property Item backdrop: null
    property real topInset: 0

    implicitHeight: titleText.implicitHeight + 20

    NavigationBarBackground {
        anchors.fill: parent
        backdrop: root.backdrop
        topInset: root.topInset
    }

    TextSetupModifier {
        id: titleText
        objectName: "title"
        Accessible.role: Accessible.Heading
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -2
        text: root.title
        wrapMode: Text.NoWrap
        font: Fonts.font("Onest-Black", 24)
        color: "white"
        alignment: Qt.AlignLeft | Qt.AlignVCenter
    }

    Loader {
        objectName: "rightContent"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.rightButton
    }
}
