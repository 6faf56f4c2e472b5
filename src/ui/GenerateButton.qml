pragma ComponentBehavior: Bound
import QtQuick
import Quendra.Ui

// The "Generate" action of the creation and try-on pages: the main button style, 66 high, with
// the generate icon, drawn faint while the button is disabled.
AppButtonStyle {
    id: control

    implicitHeight: 66
    text: qsTr("Generate")
    Accessible.name: text

    contentItem: GenerateLabel {}

    // The icon and the text, centred.
    component GenerateLabel: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 8

            Image {
                objectName: "generateIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                source: "image://asset/generate"
                sourceSize.width: 72
                sourceSize.height: 72
                fillMode: Image.PreserveAspectFit
                opacity: control.enabled ? 1.0 : 0.1
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                font: Fonts.font("Onest-SemiBold", 18)
                color: control.foreground
                opacity: control.labelOpacity
            }
        }
    }
}
