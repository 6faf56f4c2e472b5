import QtQuick
import QtQuick.Shapes

// A glossy rim light: white, clear, white from corner to corner of a square as wide as the item,
// scaled vertically from the top edge to the item's height.
Item {
    id: root

    Shape {
        width: root.width
        height: root.width
        transform: Scale {
            yScale: root.width > 0 ? root.height / root.width : 1
        }

        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: root.width
                y2: root.width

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

            startX: 0
            startY: 0
            PathLine {
                x: root.width
                y: 0
            }
            PathLine {
                x: root.width
                y: root.width
            }
            PathLine {
                x: 0
                y: root.width
            }
            PathLine {
                x: 0
                y: 0
            }
        }
    }
}
