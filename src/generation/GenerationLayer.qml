import QtQuick
import Quendra.Ui
import Quendra.Generation

// The one processing screen and the one upload consent alert, above every screen of the
// window, both following the session. While a generation runs the layer is the window's
// top-most focus scope, so the keyboard stays with the processing screen; otherwise it is
// disabled and the keyboard follows the screens below.
FocusScope {
    id: root

    // Null once the session is gone at exit; the layer then shows nothing.
    required property GenerationSession session
    property Item backdrop: null
    property int processingMessageInterval: 10000
    readonly property bool busy: root.session !== null && root.session.isBusy

    enabled: root.busy

    ProcessingOverlay {
        objectName: "processingOverlay"
        anchors.fill: parent
        shown: root.busy
        title: root.session !== null ? root.session.processingTitle : undefined
        backdrop: root.backdrop
        messageInterval: root.processingMessageInterval
    }

    UploadDataConfirmationModifier {
        objectName: "consent"
        isPresented: root.session !== null && root.session.isConsentPresented
        onAllowed: root.session.confirmUpload()
        onDismissed: root.session.isConsentPresented = false
    }
}
