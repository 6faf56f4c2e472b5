import QtQuick
import QtQuick.Window
import Quendra.Ui

// The one window of the application: a phone-sized surface that shows the launch view
// until a root is installed, and the keyboard's focus mark above everything.
Window {
    id: window
    width: 390
    height: 844
    visible: true
    title: "Quendra"

    LaunchView {
        anchors.fill: parent
    }

    FocusMark {
        anchors.fill: parent
    }
}
