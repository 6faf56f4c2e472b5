/*
 * Lets a coroutine await the delegate-based system image picker. pickImage suspends on a Wait,
 * which stores the task's continuation in the picker and presents the controller. The delegate
 * callbacks later pass the photo, or nothing, back through resume. m_continuation and m_result are
 * the state they share, and only one pick can wait at a time. The free helpers read the pasteboard
 * and show a toast when that fails, choose a picked photo, and reduce a photo on a pool thread.
 */
#include "services/ImagePicker.h"

#include "models/AppError.h"
#include "models/ImageHelpers.h"
#include "platform/Pasteboard.h"
#include "platform/PlatformViewController.h"
#include "services/PopupPresenter.h"

#include <QtConcurrent>

#include <QCoroFuture>

// The suspension of pickImage: presents the picker, or resumes at once without a root.
struct ImagePicker::Wait {
    ImagePicker* picker;
    ImagePickerController::SourceType source;
    QPointer<PlatformViewController> root;

    bool await_ready() const noexcept { return false; }

    bool await_suspend(std::coroutine_handle<> continuation)
    {
        // Without a root, or while another pick is waiting, there is nothing to show.
        if (!root || picker->m_continuation)
            return false;
        // Stored before presenting, so any callback from the controller finds the task to resume.
        picker->m_continuation = continuation;
        ImagePickerController::present(source, picker, *root);
        return true;
    }

    // Taking the result leaves m_result empty for the next pick, and a skipped suspension gets
    // nothing.
    std::optional<QImage> await_resume() { return std::exchange(picker->m_result, std::nullopt); }
};

ImagePicker::ImagePicker(QObject* parent)
    : QObject(parent)
{
}

ImagePicker::~ImagePicker()
{
    // A task still waiting is resumed with nothing, so it never outlives this picker unresumed.
    resume(std::nullopt);
}

QCoro::Task<std::optional<QImage>> ImagePicker::pickImage(
    ImagePickerController::SourceType source, QPointer<PlatformViewController> root)
{
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    Wait wait { this, source, std::move(root) };
    std::optional<QImage> picked = co_await wait;
    co_return picked;
}

bool ImagePicker::isWaiting() const
{
    return bool(m_continuation);
}

void ImagePicker::imagePickerControllerDidFinishPickingMedia(ImagePickerController* picker, const PickedMediaInfo& info)
{
    std::optional<QImage> image = pickedPhoto(info);
    // Dismissed before resuming, because the resumed task may destroy this picker.
    picker->dismiss(true);
    resume(std::move(image));
}

void ImagePicker::imagePickerControllerDidCancel(ImagePickerController* picker)
{
    picker->dismiss(true);
    resume(std::nullopt);
}

void ImagePicker::resume(std::optional<QImage> image)
{
    if (!m_continuation)
        return;
    m_result = std::move(image);
    // The handle is cleared first, so the resumed task may start another pick or end this object.
    std::exchange(m_continuation, {}).resume();
}

QCoro::Task<std::optional<QImage>> pastedImage()
{
    try {
        // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
        QCoro::Task<std::optional<QImage>> reading = pasteboardImage();
        std::optional<QImage> image = co_await reading;
        if (!image)
            PopupPresenter::show(noPastedImageText);
        co_return image;
    } catch (const AppError& error) {
        PopupPresenter::show(error.localizedDescription());
    }
    // Reached only after an AppError has been shown as a toast.
    co_return std::nullopt;
}

std::optional<QImage> pickedPhoto(const PickedMediaInfo& info)
{
    return info.editedImage ? info.editedImage : info.originalImage;
}

QFuture<QImage> reducedPhoto(QImage photo, std::optional<double> longestSide)
{
    // The lambda owns the photo, so the caller's image may go before the pool runs it.
    return QtConcurrent::run([photo = std::move(photo), longestSide] {
        return longestSide ? resized(photo, *longestSide) : downscaledForUpload(photo);
    });
}
