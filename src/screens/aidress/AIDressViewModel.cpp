/*
 * Fills the page's two photo slots from the picker or the clipboard; each photo arrives through
 * setImage, which notifies QML and refreshes the Generate button. Picked photos are downscaled
 * first, pasted ones are not. Both coroutines take a QPointer to the page and drop their result if
 * the page was destroyed while they waited. startGeneration turns the filled slots into the try-on
 * request.
 */
#include "AIDressViewModel.h"

#include "generation/GenerationSession.h"
#include "platform/DetachedTask.h"
#include "services/ImagePicker.h"

#include <QCoroFuture>

AIDressViewModel::AIDressViewModel(GenerationSession* session, QObject* parent)
    : GenerationViewModel(session, parent)
{
    // Both slots start empty, so the button starts disabled.
    updateButtonState();
}

AIDressViewModel::~AIDressViewModel() = default;

bool AIDressViewModel::updateButtonState()
{
    setButtonEnabled(m_personalImage && m_clothesImage);
    return isButtonEnabled();
}

void AIDressViewModel::selectImage(bool personal)
{
    // Remembered for the delegate callback, which does not say which slot it is for.
    isPersonalImageSelection = personal;
    if (router)
        router->showImagePicker(ImagePickerController::SourceType::photoLibrary, this);
}

void AIDressViewModel::pasteImage(bool personal)
{
    // The page pointer and the slot flag are coroutine parameters, so they are kept in the
    // coroutine's frame and a later tap on the other slot cannot redirect this result.
    runDetached([](QPointer<AIDressViewModel> self, bool personal) -> QCoro::Task<> {
        QCoro::Task<std::optional<QImage>> reading = pastedImage();
        const std::optional<QImage> image = co_await reading;
        if (self && image)
            self->setImage(personal, *image);
    }(this, personal));
}

void AIDressViewModel::submitTryOn()
{
    submitGeneration();
}

void AIDressViewModel::imagePickerControllerDidFinishPickingMedia(
    ImagePickerController* picker, const PickedMediaInfo& info)
{
    // Dismissed before the result is checked, so a result without a photo still closes the picker.
    picker->dismiss(true);
    const std::optional<QImage> picked = pickedPhoto(info);
    if (!picked)
        return;
    // The slot is the one whose button opened this picker.
    runDetached([](QPointer<AIDressViewModel> self, bool personal, QImage image) -> QCoro::Task<> {
        QFuture<QImage> scaling = reducedPhoto(std::move(image));
        const QImage downscaled = co_await scaling;
        if (self)
            self->setImage(personal, downscaled);
    }(this, isPersonalImageSelection, *picked));
}

void AIDressViewModel::imagePickerControllerDidCancel(ImagePickerController* picker)
{
    picker->dismiss(true);
}

void AIDressViewModel::setImage(bool personal, const QImage& image)
{
    if (personal) {
        m_personalImage = image;
        emit personalImageChanged();
    } else {
        m_clothesImage = image;
        emit clothesImageChanged();
    }
    // Runs after either slot changes, so the button always reflects both slots.
    updateButtonState();
}

void AIDressViewModel::startGeneration(GenerationSession& session)
{
    QList<QImage> images;
    // Person first, then garment; an empty slot is skipped rather than sent as a null image.
    for (const auto& slot : { m_personalImage, m_clothesImage }) {
        if (slot)
            images.append(*slot);
    }
    // Without a router the session gets a null presenter.
    session.generateClothes(images, router ? router->root() : nullptr);
}
