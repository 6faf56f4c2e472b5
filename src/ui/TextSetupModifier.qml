import QtQuick
import QtQuick.Layouts

// A text with its font, colour and alignment set in one place; it takes the full width it
// is offered and aligns its lines inside it. Screen readers read it as static text unless the
// user gives it another role (a title is a heading).
Text {
    property int alignment: Qt.AlignLeft | Qt.AlignVCenter

    Accessible.role: Accessible.StaticText
    Accessible.name: text
    // Texts from outside (titles, errors) are shown as written, never as markup.
    textFormat: Text.PlainText

    Layout.fillWidth: true
    width: parent ? parent.width : implicitWidth
    wrapMode: Text.WordWrap
    horizontalAlignment: alignment & Qt.AlignHorizontal_Mask
    verticalAlignment: (alignment & Qt.AlignVertical_Mask) || Qt.AlignVCenter
}
