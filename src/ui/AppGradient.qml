import QtQuick
import Quendra.Ui

// The accent gradient of the main buttons: "app" at the leading edge to "app3" at the trailing edge.
Gradient {
    orientation: Gradient.Horizontal

    GradientStop {
        position: 0
        color: Colors.app
    }
    GradientStop {
        position: 1
        color: Colors.app3
    }
}
