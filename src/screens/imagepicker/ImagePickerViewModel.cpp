#include "ImagePickerViewModel.h"

#include "generation/GenerationSession.h"
#include "platform/DetachedTask.h"
#include "platform/Haptics.h"
#include "services/ImagePicker.h"

#include <QCoroFuture>

namespace
{

QList<Choice> styleChoices(const std::vector<Style>& styles)
{
    QList<Choice> choices;
    for (const Style& style : styles)
        choices.append({ .key = style.id, .name = style.title, .image = style.image, .hex = {} });
    return choices;
}

} // namespace

ImagePickerViewModel::ImagePickerViewModel(std::shared_ptr<GeneratorPayload> payload, GenerationSession* session,
    ImagePickerServices services, QObject* parent)
    : QObject(parent)
    , m_style(payload->style)
    , m_payload(std::move(payload))
    , m_sectionStyles(new ChoiceListModel(styleChoices(m_payload->section.styles), false, this))
    , m_session(session)
    , m_services(std::move(services))
{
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
    return m_payload->style.allow_change_style.value_or(false);
}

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
    m_services.haptics->impactOccurred(Haptics::Impact::medium);
    if (!(style == m_style)) {
        m_style = style;
        emit styleChanged();
    }
    m_payload->style = style;
}

void ImagePickerViewModel::selectStyleAt(int index)
{
    const auto& styles = m_payload->section.styles;
    if (index >= 0 && index < static_cast<int>(styles.size()))
        selectStyle(styles[static_cast<std::size_t>(index)]);
}

void ImagePickerViewModel::generate()
{
    if (!m_session)
        return;
    m_session->afterConsent(this, [this] {
        if (m_image && m_session)
            m_session->generateStyle(m_payload, *m_image, m_router ? m_router->root() : nullptr);
    });
}

void ImagePickerViewModel::setImage(std::optional<QImage> image)
{
    if (!image && !m_image)
        return;
    m_image = std::move(image);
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
    if (m_session)
        m_session->logPhotoChange();
    setImage(std::nullopt);
}

void ImagePickerViewModel::back()
{
    if (m_router)
        m_router->close(true);
}

void ImagePickerViewModel::imagePickerControllerDidFinishPickingMedia(
    ImagePickerController* picker, const PickedMediaInfo& info)
{
    const std::optional<QImage> photo = pickedPhoto(info);
    picker->dismiss(true);
    if (photo && !photo->isNull())
        runDetached(usePickedPhoto(*photo));
}

void ImagePickerViewModel::imagePickerControllerDidCancel(ImagePickerController* picker)
{
    picker->dismiss(true);
}

QCoro::Task<> ImagePickerViewModel::usePickedPhoto(QImage photo)
{
    QPointer<ImagePickerViewModel> self(this);
    QFuture<QImage> scaling = reducedPhoto(std::move(photo));
    QImage scaled = co_await scaling;
    if (self)
        self->setImage(std::move(scaled));
}
