pragma ComponentBehavior: Bound
import QtQuick
import Quendra.Ui

// A page's tips: a title, then lines shown as written in the faint text colour. The page
// gives it its width.
Column {
    id: root

    property string title
    property var lines: []

    TextSetupModifier {
        objectName: "tipsHeading"
        width: root.width
        bottomPadding: 8
        text: root.title
        font: Fonts.font("Onest-Medium", 16)
        color: "white"
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Repeater {
        model: root.lines

        TextSetupModifier {
            required property string modelData
            required property int index
            objectName: "tipLine" + index
            width: root.width
            text: modelData
            font: Fonts.font("Onest-Regular", 14)
            color: Colors.w25
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
