import QtQuick
import QtQuick.Window

// The one window of the application: a phone-sized surface that shows the launch view
// until a root is installed.
Window {
    id: window
    width: 390
    height: 844
    visible: true
    title: "Quendra"

    LaunchView {
        anchors.fill: parent
    }
}
