import QtQuick
import Quendra.Ui

// Holds the processing screen while `shown`: it fades in when shown and out when no longer,
// and is made anew each time.
Loader {
    id: overlay

    property bool shown: false
    property var title: undefined
    property Item backdrop: null
    property int messageInterval: 10000
    // Fully shown over a blurred picture of its backdrop, which is then hidden until it fades
    // out.
    readonly property bool covering: shown && opacity === 1 && ((overlay.item as ProcessingView)?.opaque ?? false)

    active: shown || opacity > 0
    opacity: shown ? 1 : 0
    // Fading out, it no longer holds the screen: taps and keys reach what is under it.
    enabled: shown

    Behavior on opacity { DefaultAnimation {} }

    // Hidden, the backdrop is neither drawn nor animated; it comes back as it was.
    Binding {
        target: overlay.backdrop
        property: "visible"
        value: false
        when: overlay.covering && overlay.backdrop !== null
    }

    // The Loader makes this in this file's context, but Qt 6.4's Loader cannot make the
    // bound components that would tell the linter so.
    // qmllint disable unqualified
    sourceComponent: ProcessingView {
        title: overlay.title
        backdrop: overlay.backdrop
        messageInterval: overlay.messageInterval
    }
    // qmllint enable unqualified
}
