import QtQuick
import Quendra.Ui

// The keyboard's place in the window: a white ring around the control
// that Tab reached. One for the whole window, above its layers and popups.
KeyboardNavigation {
    id: navigation

    readonly property real gap: 3
    // The window keeps it when the launch view makes way for the first root.
    readonly property bool staysAboveRoot: true

    z: 1000001

    Rectangle {
        objectName: "focusRing"
        visible: navigation.marked
        x: navigation.markedRect.x - navigation.gap
        y: navigation.markedRect.y - navigation.gap
        width: navigation.markedRect.width + 2 * navigation.gap
        height: navigation.markedRect.height + 2 * navigation.gap
        radius: Math.min(height / 2, 14)
        color: "transparent"
        border.width: 2
        border.color: "white"
    }
}
