/*
 * Drives the photo picker screen, the final step of a style flow. The constructor fills the
 * section's style cells and logs the screen view. The system picker reports through the delegate
 * methods, and the chosen photo is scaled down before setPhoto stores it. generate waits for the
 * session's consent step and then runs generateWithPhoto detached. That task decodes a file-backed
 * photo again if needed and hands the payload and pixels to the session, with the router's root as
 * the screen to continue from.
 */
#include "ImagePickerViewModel.h"

#include "generation/GenerationSession.h"
#include "platform/DetachedTask.h"
#include "platform/Haptics.h"
#include "services/ImagePicker.h"

#include <QCoroFuture>

#include <utility>

namespace
{

// Each style becomes one cell keyed by its id, with its title and image and no colour value.
QList<Choice> styleChoices(const std::vector<Style>& styles)
{
    QList<Choice> choices;
    for (const Style& style : styles)
        choices.append({ .key = style.id, .name = style.title, .image = style.image, .hex = {} });
    return choices;
}

} // namespace

// m_style is declared before m_payload, so it reads the style through `payload` before the move;
// m_sectionStyles comes after m_payload and can use it.
ImagePickerViewModel::ImagePickerViewModel(std::shared_ptr<GeneratorPayload> payload, GenerationSession* session,
    ImagePickerServices services, QObject* parent)
    : QObject(parent)
    , m_style(payload->style)
    , m_payload(std::move(payload))
    , m_sectionStyles(new ChoiceListModel(styleChoices(m_payload->section.styles), false, this))
    , m_session(session)
    , m_services(std::move(services))
{
    // The analytics service is used without a check, so `services` must carry one.
    m_services.analytics->log(
        AnalyticsEvent::screen_view, { { AnalyticsParam::screen_name, QStringLiteral("ImagePicker") } });
}

ImagePickerViewModel::~ImagePickerViewModel() = default;

void ImagePickerViewModel::setRouter(std::unique_ptr<ImagePickerRouter> router)
{
    m_router = std::move(router);
}

bool ImagePickerViewModel::allowsStyleChange() const
{
    // A style that does not set the flag disallows changing.
    return m_payload->style.allow_change_style.value_or(false);
}

// Whole-style equality is used here, unlike the id match in initialStyleIndex, so a style whose
// other fields differ from every cell yields -1.
int ImagePickerViewModel::selectedStyleIndex() const
{
    const auto& styles = m_payload->section.styles;
    const auto found = std::find(styles.cbegin(), styles.cend(), m_style);
    return found == styles.cend() ? -1 : static_cast<int>(found - styles.cbegin());
}

int ImagePickerViewModel::initialStyleIndex() const
{
    const auto& styles = m_payload->section.styles;
    const QString& id = m_payload->style.id;
    const auto found
        = std::find_if(styles.cbegin(), styles.cend(), [&id](const Style& entry) { return entry.id == id; });
    return found == styles.cend() ? -1 : static_cast<int>(found - styles.cbegin());
}

void ImagePickerViewModel::selectStyle(const Style& style)
{
    // The tap feedback plays even when the tapped style is already the selected one.
    m_services.haptics->impactOccurred(Haptics::Impact::medium);
    // styleChanged is emitted only on a real change, while the payload's style is written on every
    // call.
    if (!(style == m_style)) {
        m_style = style;
        emit styleChanged();
    }
    m_payload->style = style;
}

void ImagePickerViewModel::selectStyleAt(int index)
{
    const auto& styles = m_payload->section.styles;
    // Indexes outside the section's list are ignored.
    if (index >= 0 && index < static_cast<int>(styles.size()))
        selectStyle(styles[static_cast<std::size_t>(index)]);
}

void ImagePickerViewModel::generate()
{
    // With the session gone, nothing starts and no consent is asked for.
    if (!m_session)
        return;
    m_session->afterConsent(this, [this] { runDetached(generateWithPhoto()); });
}

QCoro::Task<> ImagePickerViewModel::generateWithPhoto()
{
    // self is checked after each await, because the screen can be destroyed while decoding or
    // scaling runs.
    QPointer<ImagePickerViewModel> self(this);
    // A photo from a file is handed over and decoded from the file again for the next
    // generation, so that its pixels are not kept here while this one runs.
    std::optional<QImage> photo = keepsPhotoFile() ? std::exchange(m_image, std::nullopt) : m_image;
    // Example: a photo picked from a file is sent on the first tap and m_image becomes empty. On
    // the second tap this branch decodes the file and reduces it again.
    if (!photo && keepsPhotoFile()) {
        const EncodedImage file = m_photoFile;
        // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
        QCoro::Task<QImage> decoding = decodePickedFile(file, ImagePickerController::PhotoUse::upload);
        QImage decoded = co_await decoding;
        QFuture<QImage> reducing = reducedPhoto(std::move(decoded));
        photo = co_await reducing;
        // Another photo chosen meanwhile, or none, is not sent this one.
        if (!self || !(self->m_photoFile == file))
            co_return;
    }
    // self is checked again here because the branch above may have awaited. A null result from
    // decoding is not sent.
    if (self && self->m_session && photo && !photo->isNull())
        self->m_session->generateStyle(
            self->m_payload, *std::move(photo), self->m_router ? self->m_router->root() : nullptr);
}

void ImagePickerViewModel::setPhoto(std::optional<QImage> image, EncodedImage file)
{
    // Removing when nothing is chosen changes nothing, so no imageChanged is emitted.
    if (!image && !hasImage())
        return;
    m_image = std::move(image);
    m_photoFile = std::move(file);
    emit imageChanged();
}

void ImagePickerViewModel::takePhoto()
{
    presentPicker(ImagePickerController::SourceType::camera);
}

void ImagePickerViewModel::chooseFromGallery()
{
    presentPicker(ImagePickerController::SourceType::photoLibrary);
}

void ImagePickerViewModel::presentPicker(ImagePickerController::SourceType source)
{
    if (m_router)
        m_router->showImagePicker(source, this);
}

void ImagePickerViewModel::removeImage()
{
    // Only an explicit removal is logged as a photo change, not a new pick.
    if (m_session)
        m_session->logPhotoChange();
    setPhoto(std::nullopt, {});
}

void ImagePickerViewModel::back()
{
    if (m_router)
        m_router->close(true);
}

void ImagePickerViewModel::imagePickerControllerDidFinishPickingMedia(
    ImagePickerController* picker, const PickedMediaInfo& info)
{
    // An edited photo gets an empty file, so it is kept as pixels and never decoded from the
    // original again.
    const std::optional<QImage> photo = pickedPhoto(info);
    // The file holds the original, not an edited photo.
    const EncodedImage file = info.editedImage ? EncodedImage() : info.imageFile.value_or(EncodedImage());
    // The picker is dismissed before scaling starts. A missing or null photo is dropped with
    // nothing stored.
    picker->dismiss(true);
    if (photo && !photo->isNull())
        runDetached(usePickedPhoto(*photo, file));
}

void ImagePickerViewModel::imagePickerControllerDidCancel(ImagePickerController* picker)
{
    picker->dismiss(true);
}

QCoro::Task<> ImagePickerViewModel::usePickedPhoto(QImage photo, EncodedImage file)
{
    QPointer<ImagePickerViewModel> self(this);
    // The scaling runs as a future. The result is stored only if this screen still exists, and
    // setPhoto then emits imageChanged.
    QFuture<QImage> scaling = reducedPhoto(std::move(photo));
    QImage scaled = co_await scaling;
    if (self)
        self->setPhoto(std::move(scaled), std::move(file));
}
