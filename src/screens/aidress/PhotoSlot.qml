import QtQuick
import QtQuick.Templates as T
import Quendra.Ui

// One slot of the try-on: a 280-high box showing the slot's photo (or the add icon) that
// opens the photo library, and a "Paste Image" capsule under it.
Column {
    id: root

    property var image
    property bool hasImage: false
    // What a screen reader calls the slot.
    property string slotName

    signal select()
    signal paste()

    spacing: 8

    T.AbstractButton {
        objectName: root.objectName + ".slotButton"
        width: root.width
        height: 280
        opacity: pressed ? 0.5 : 1
        Accessible.name: root.slotName
        Accessible.description: root.hasImage ? qsTr("Photo chosen; opens the photo library to replace it")
                                              : qsTr("Empty; opens the photo library")
        onClicked: root.select()

        // The slot lies on the page background, so a ring in its colour rounds the corners
        // without an offscreen layer.
        contentItem: CornerRing {
            radius: 16

            Rectangle {
                anchors.fill: parent
                color: Colors.w05
            }

            Rectangle {
                objectName: "addIcon"
                anchors.centerIn: parent
                width: 34 + 24
                height: width
                radius: width / 2
                color: Qt.rgba(Colors.app.r, Colors.app.g, Colors.app.b, 0.1)

                TintedIcon {
                    anchors.centerIn: parent
                    width: 30
                    height: 30
                    name: "plus"
                    color: Colors.app
                }
            }

            FilledPicture {
                objectName: root.objectName + ".picture"
                anchors.fill: parent
                visible: root.hasImage
                image: root.image
            }
        }
    }

    TouchButtonStyle {
        objectName: root.objectName + ".pasteButton"
        anchors.horizontalCenter: parent.horizontalCenter
        padding: 8
        text: qsTr("Paste Image")
        Accessible.name: qsTr("Paste Image as %1").arg(root.slotName)
        onClicked: root.paste()

        background: Rectangle {
            radius: height / 2
            color: Qt.rgba(Colors.app.r, Colors.app.g, Colors.app.b, 0.1)
        }

        contentItem: Row {
            spacing: 8

            TintedIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: "doc.on.clipboard.fill"
                color: Colors.app
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Paste Image")
                textFormat: Text.PlainText
                font: Fonts.font("Onest-Medium", 12)
                color: Colors.app
            }
        }
    }
}
