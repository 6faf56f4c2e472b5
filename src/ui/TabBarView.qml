pragma ComponentBehavior: Bound
import QtQuick
import Quendra.Ui

// The floating tab bar: four items in a capsule of "bg2" blur with a "w12" rim, over a fade
// to "bg". `tab` is the selected raw value; a tap emits `selected` with the item's raw value.
Item {
    id: root

    required property string tab
    required property ChoiceListModel items
    property Item backdrop: null

    signal selected(string rawValue)

    implicitHeight: capsule.height + 32

    // The fade lies inside the bar's 16-point padding.
    BottomFade {
        anchors.fill: parent
        anchors.margins: 16
    }

    Item {
        id: capsule
        objectName: "capsule"
        Accessible.role: Accessible.PageTabList
        anchors.centerIn: parent
        width: row.width + 16
        height: row.height + 16

        Blur {
            objectName: "capsuleBlur"
            anchors.fill: parent
            radius: height / 2
            backdrop: root.backdrop
            color: Qt.rgba(Colors.bg2.r, Colors.bg2.g, Colors.bg2.b, 0.45)
        }

        GradientOutline {
            objectName: "capsuleRim"
            anchors.fill: parent
            radius: height / 2
            fallbackColor: Colors.w12
            gradient: Gradient {
                GradientStop { position: 0; color: Colors.w12 }
                GradientStop { position: 0.5; color: "transparent" }
                GradientStop { position: 1; color: "transparent" }
            }
        }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 0

            Repeater {
                model: root.items

                TabBarItem {
                    required property string key
                    required property string name
                    required property string image
                    objectName: "tab." + key
                    title: name
                    iconName: image
                    isSelected: key === root.tab
                    backdrop: root.backdrop
                    onClicked: root.selected(key)
                }
            }
        }
    }
}
