import QtQuick

// The press feedback shared by the button styles: the scale a control takes while pressed,
// eased out over 0.2 s.
NumberAnimation {
    duration: 200
    easing.type: Easing.OutQuad
}
