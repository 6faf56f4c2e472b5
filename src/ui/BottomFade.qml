import QtQuick
import Quendra.Ui

// A fade from transparent at the top into `solidColor`, solid from `solidFrom` (a fraction of the
// height) down.
Rectangle {
    id: root

    property color solidColor: Colors.bg
    property real solidFrom: 1

    gradient: Gradient {
        GradientStop { position: 0; color: "transparent" }
        GradientStop { position: root.solidFrom; color: root.solidColor }
    }
}
