import QtQuick
import Quendra.Ui
import Quendra.Generation

// The one processing screen and the one upload consent alert, above every screen of the
// window, both following the session.
Item {
    id: root

    required property GenerationSession session
    property Item backdrop: null
    property int processingMessageInterval: 10000

    ProcessingOverlay {
        objectName: "processingOverlay"
        anchors.fill: parent
        shown: root.session.isBusy
        title: root.session.processingTitle
        backdrop: root.backdrop
        messageInterval: root.processingMessageInterval
    }

    UploadDataConfirmationModifier {
        objectName: "consent"
        isPresented: root.session.isConsentPresented
        onAllowed: root.session.confirmUpload()
        onDismissed: root.session.isConsentPresented = false
    }
}
