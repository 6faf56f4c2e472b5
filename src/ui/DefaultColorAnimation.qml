import QtQuick

// The default animation for a colour that follows a state change, such as a selection
// outline: 0.35 s, eased in and out.
ColorAnimation {
    duration: 350
    easing.type: Easing.InOutQuad
}
