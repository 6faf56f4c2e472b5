#pragma once

#include "platform/ImagePickerController.h"

#include <QCoroTask>
#include <QFuture>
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

// `photo` reduced on a pool thread, as every screen that takes a picked photo reduces it: to the
// upload's size (downscaledForUpload()), or, where a screen keeps a smaller picture, to a longer
// side of `longestSide` points (resized()). A camera photo takes a tenth of a second and more to
// redraw, so never on the UI thread; the future can be kept and awaited.
QFuture<QImage> reducedPhoto(QImage photo, std::optional<double> longestSide = std::nullopt);

// Told when "Paste Image" finds no picture on the clipboard.
inline const QString noPastedImageText = QStringLiteral("There is no image on the clipboard to paste.");

// The pasteboard's image (pasteboardImage()); a clipboard without one, or a picture too large
// to use, is told with a toast and gives nothing.
QCoro::Task<std::optional<QImage>> pastedImage();
