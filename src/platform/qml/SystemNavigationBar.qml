import QtQuick

// The navigation bar of a navigation controller: the top page's title and a back button.
Rectangle {
    id: bar

    property string title
    property bool canGoBack

    signal backTapped()

    height: 44
    color: "#f8f8f8"

    Text {
        Accessible.role: Accessible.Heading
        Accessible.name: text
        anchors.centerIn: parent
        text: bar.title
        textFormat: Text.PlainText
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }

    Text {
        id: back
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: bar.backTapped()
        visible: bar.canGoBack
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Back")
        textFormat: Text.PlainText
        color: "#007aff"
        font.pixelSize: 17

        TapHandler {
            onTapped: bar.backTapped()
        }
    }
}
