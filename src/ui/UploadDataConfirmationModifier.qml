pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quendra.Ui

// The upload consent alert. It shows while `isPresented` is true; either button closes it
// and emits `dismissed` so the host can clear its flag (the two-way binding); "Allow" also
// emits `allowed` once.
Item {
    id: root

    property bool isPresented: false

    signal dismissed()
    signal allowed()

    function choose(allows: bool) {
        alert.close();
        root.dismissed();
        if (allows)
            root.allowed();
    }

    onIsPresentedChanged: isPresented ? alert.open() : alert.close()
    Component.onCompleted: if (isPresented) alert.open()

    Dialog {
        id: alert
        objectName: "consentAlert"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: 270
        modal: true
        // It takes the keyboard; Escape declines.
        focus: true
        closePolicy: Popup.CloseOnEscape
        onRejected: root.choose(false)
        padding: 16
        background: Rectangle {
            radius: 14
            color: Colors.bg3
        }

        contentItem: ColumnLayout {
            objectName: "consentContent"
            spacing: 12
            Accessible.role: Accessible.Dialog
            Accessible.name: qsTr("Upload consent")

            // A Text, not a Label: a Label keeps the static-text role whatever it is given.
            Text {
                objectName: "consentTitle"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                Layout.fillWidth: true
                text: qsTr("We use AI to process your images")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font: Fonts.font("Onest-SemiBold", 17)
                color: "white"
            }

            Label {
                objectName: "consentMessage"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Layout.fillWidth: true
                text: qsTr("Provided images will be securely sent to our server and processed by OpenAI or Replicate to generate results. Do you agree? You can find more details in our privacy policy.")
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font: Fonts.font("Onest-Regular", 13)
                color: "white"
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Repeater {
                    model: [
                        { name: "declineButton", label: qsTr("Decline"), allows: false },
                        { name: "allowButton", label: qsTr("Allow"), allows: true }
                    ]

                    Button {
                        required property var modelData
                        objectName: modelData.name
                        Accessible.name: text
                        Layout.fillWidth: true
                        text: modelData.label
                        flat: true
                        // A flat button draws its text in the window text colour until pressed.
                        palette.windowText: Colors.app
                        palette.buttonText: Colors.app
                        onClicked: root.choose(modelData.allows)
                    }
                }
            }
        }
    }
}
