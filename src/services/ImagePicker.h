#pragma once

#include "platform/ImagePickerController.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <optional>

class PlatformViewController;

// Lets a task await one photo from the system image picker. Keep the picker until the pick
// has ended: the system picker knows it only weakly. Each waiting task is resumed exactly
// once: with the photo, or with nothing when the user cancels or nothing could be shown.
class ImagePicker : public QObject, public ImagePickerControllerDelegate
{
    Q_OBJECT
    Q_INTERFACES(ImagePickerControllerDelegate)
public:
    explicit ImagePicker(QObject* parent = nullptr);
    ~ImagePicker() override;

    QCoro::Task<std::optional<QImage>> pickImage(
        ImagePickerController::SourceType source, QPointer<PlatformViewController> root);
    bool isWaiting() const;

    void imagePickerControllerDidFinishPickingMedia(
        ImagePickerController* picker, const PickedMediaInfo& info) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;

private:
    struct Wait;
    // Resumes the waiting task, if any; nothing of this object may be used afterwards.
    void resume(std::optional<QImage> image);

    std::coroutine_handle<> m_continuation;
    std::optional<QImage> m_result;
};

// The photo a picker hands back: the edited one when there is one, else the original.
std::optional<QImage> pickedPhoto(const PickedMediaInfo& info);

// `photo` downscaled for upload (downscaledForUpload()) on a pool thread.
QCoro::Task<QImage> downscaledOffTheUiThread(QImage photo);

// Told when "Paste Image" finds no picture on the clipboard.
inline const QString noPastedImageText = QStringLiteral("There is no image on the clipboard to paste.");

// The pasteboard's image (pasteboardImage()); a clipboard without one, or a picture too large
// to use, is told with a toast and gives nothing.
QCoro::Task<std::optional<QImage>> pastedImage();
