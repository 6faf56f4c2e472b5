import QtQuick
import QtQuick.Controls.Basic
import QtMultimedia

// A live camera view with a shutter and a cancel button.
Rectangle {
    id: root

    required property var picker

    color: "black"
    Keys.onEscapePressed: root.picker.cancel()

    CaptureSession {
        camera: Camera {
            active: true
        }
        imageCapture: ImageCapture {
            id: capture
            onImageCaptured: (requestId, preview) => root.picker.pickImage(preview)
        }
        videoOutput: output
    }

    VideoOutput {
        id: output
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 48

        Button {
            Accessible.name: text
            text: qsTr("Cancel")
            onClicked: root.picker.cancel()
        }

        Button {
            Accessible.name: text
            text: qsTr("Take Photo")
            enabled: capture.readyForCapture
            onClicked: capture.capture()
        }
    }
}
