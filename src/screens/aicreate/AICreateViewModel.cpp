/*
 * Gathers photos and a prompt for the Create page and hands them to the generation session. Photos
 * arrive from the clipboard and the pickers through detached coroutines, each ending in
 * appendImage, which updates the thumbnail list, signals, and recomputes the Generate button;
 * removal and prompt edits recompute it the same way.
 */
#include "AICreateViewModel.h"

#include "generation/GenerationSession.h"
#include "models/UserCharacters.h"
#include "platform/DetachedTask.h"
#include "platform/ImagePickerController.h"
#include "services/ImagePicker.h"

#include <QCoroFuture>

AICreateViewModel::AICreateViewModel(GenerationSession* session, QObject* parent)
    : GenerationViewModel(session, parent)
    , m_thumbnails(new ThumbnailListModel(shownThumbnails, this))
{
    // Starts disabled, since there are no photos yet.
    updateButtonState();
}

AICreateViewModel::~AICreateViewModel() = default;

void AICreateViewModel::setPrompt(const QString& prompt)
{
    if (prompt == m_prompt)
        return;
    m_prompt = prompt;
    emit promptChanged();
    updateButtonState();
}

bool AICreateViewModel::updateButtonState()
{
    // A prompt of spaces counts: nothing is trimmed.
    setButtonEnabled(!images().isEmpty() && !m_prompt.isEmpty());
    return isButtonEnabled();
}

void AICreateViewModel::selectImage()
{
    if (router)
        router->showPhotoPicker(this);
}

void AICreateViewModel::pasteImage()
{
    // The coroutine lambda captures nothing and takes the view model as a parameter, because
    // parameters are copied into the coroutine frame while the temporary lambda ends with this
    // call; the QPointer drops the result if the view model is gone.
    runDetached([](QPointer<AICreateViewModel> self) -> QCoro::Task<> {
        QCoro::Task<std::optional<QImage>> reading = pastedImage();
        const std::optional<QImage> image = co_await reading;
        if (self && image)
            self->appendImage(*image);
    }(this));
}

void AICreateViewModel::removeImage(int index)
{
    // An out-of-range index is ignored, with no signal.
    if (index < 0 || index >= imageCount())
        return;
    m_thumbnails->removeAt(index);
    emit imagesChanged();
    updateButtonState();
}

void AICreateViewModel::submitPromptEdit()
{
    submitGeneration();
}

void AICreateViewModel::pickerDidFinishPicking(PhotoPickerController* picker, const QList<PhotoPickerResult>& results)
{
    picker->dismiss(true);
    // Each photo is added when its own load finishes, in whatever order they finish.
    for (const PhotoPickerResult& result : results) {
        // Each result's local path is read before loading, and images that fail to load are
        // skipped.
        runDetached([](QPointer<AICreateViewModel> self, QString path) -> QCoro::Task<> {
            QCoro::Task<QImage> loading = loadImageFile(path);
            const QImage image = co_await loading;
            if (self && !image.isNull())
                self->appendImage(image);
        }(this, result.file.toLocalFile()));
    }
}

void AICreateViewModel::imagePickerControllerDidFinishPickingMedia(
    ImagePickerController* picker, const PickedMediaInfo& info)
{
    picker->dismiss(true);
    const std::optional<QImage> picked = pickedPhoto(info);
    if (!picked)
        return;
    runDetached([](QPointer<AICreateViewModel> self, QImage image) -> QCoro::Task<> {
        QFuture<QImage> scaling = reducedPhoto(std::move(image));
        const QImage downscaled = co_await scaling;
        if (self)
            self->appendImage(downscaled);
    }(this, *picked));
}

void AICreateViewModel::imagePickerControllerDidCancel(ImagePickerController* picker)
{
    picker->dismiss(true);
}

void AICreateViewModel::appendImage(const QImage& image)
{
    m_thumbnails->append(image);
    emit imagesChanged();
    updateButtonState();
}

void AICreateViewModel::startGeneration(GenerationSession& session)
{
    // With no photos nothing is sent; the prompt goes through firstCharacters with promptLimit
    // (1000), and a missing router means no root is passed.
    if (!images().isEmpty())
        session.generateCreate(images(), firstCharacters(m_prompt, promptLimit), router ? router->root() : nullptr);
}
