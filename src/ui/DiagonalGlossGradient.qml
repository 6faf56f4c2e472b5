import QtQuick

// A glossy rim light: white, clear, white. Drawn by a GradientRing from corner to corner of a
// square as wide as the ring, squeezed to its height.
Gradient {
    GradientStop {
        position: 0
        color: "white"
    }
    GradientStop {
        position: 0.5
        color: Qt.rgba(1, 1, 1, 0)
    }
    GradientStop {
        position: 1
        color: "white"
    }
}
