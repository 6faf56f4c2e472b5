import QtQuick

// The toolkit's default animation for state changes such as a selection: 0.35 s, eased in
// and out.
NumberAnimation {
    duration: 350
    easing.type: Easing.InOutQuad
}
