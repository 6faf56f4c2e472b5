#include "ImagePickerViewModel.h"

#include "models/AppError.h"
#include "models/ImageHelpers.h"
#include "platform/Application.h"
#include "platform/Haptics.h"
#include "services/API.h"
#include "services/ImageGenerator.h"
#include "services/ImageSaveService.h"
#include "services/KeychainStorage.h"
#include "services/PopupPresenter.h"
#include "services/PushService.h"
#include "services/RemoteService.h"
#include "services/Storage.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QVariantMap>
#include <QtConcurrent>

#include <QCoroFuture>

namespace
{

// With this many images in the remote configuration, uploads need no consent.
constexpr int consentFreeNumberOfImages = 5;
constexpr double failureToastSeconds = 3;

QCoro::Task<int> storedGenerationCount()
{
    auto reading = KeychainStorage::shared().storedValue<int>(ImagePickerViewModel::generationCountKey);
    co_return (co_await reading).value_or(0);
}

void logGenerationEvent(AnalyticsEvent event, const QString& styleId, int count)
{
    AnalyticsService::shared().log(
        event, { { AnalyticsParam::generations_count, QString::number(count) }, { AnalyticsParam::style, styleId } });
}

QCoro::Task<> logChangeImage()
{
    auto counting = storedGenerationCount();
    const int count = co_await counting;
    AnalyticsService::shared().log(
        AnalyticsEvent::change_image, { { AnalyticsParam::generations_count, QString::number(count) } });
}

void beginGenerationTask()
{
    API::backgroundTask = Application::shared().beginBackgroundTask(QStringLiteral("ImageGeneration"), {});
}

void endGenerationTask()
{
    Application::shared().endBackgroundTask(API::backgroundTask);
    API::backgroundTask = invalidBackgroundTask;
}

} // namespace

const QString ImagePickerViewModel::generationCountKey = QStringLiteral("generationCount");

ImagePickerViewModel::ImagePickerViewModel(std::shared_ptr<GeneratorPayload> payload, QObject* parent)
    : QObject(parent)
    , m_style(payload->style)
    , m_isUserConfirmUploading(Storage::shared().storedValue<bool>(StorageKey::isUserConfirmUploading).value_or(false))
    , m_payload(std::move(payload))
{
    AnalyticsService::shared().log(
        AnalyticsEvent::screen_view, { { AnalyticsParam::screen_name, QStringLiteral("ImagePicker") } });
    // The timer belongs to the model, so it stops when the screen is released.
    m_activityTimer.setInterval(activityTitleIntervalMs);
    connect(&m_activityTimer, &QTimer::timeout, this, [this] {
        const auto& cases = CaseList<AcitvityText>::values;
        setActivityTitle(cases[QRandomGenerator::global()->bounded(static_cast<int>(cases.size()))]);
    });
    m_activityTimer.start();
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

QVariantList ImagePickerViewModel::sectionStyles() const
{
    QVariantList cells;
    for (const Style& entry : m_payload->section.styles) {
        cells.append(QVariantMap { { QStringLiteral("id"), entry.id }, { QStringLiteral("title"), entry.title },
            { QStringLiteral("image"), entry.image } });
    }
    return cells;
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
    Haptics::shared().impactOccurred(Haptics::Impact::medium);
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

bool ImagePickerViewModel::isUploadAllowed() const
{
    const std::optional<RemoteConfig> config = RemoteService::shared().remoteAppConfig();
    if (config && config->numberOfImages == consentFreeNumberOfImages)
        return true;
    return m_isUserConfirmUploading;
}

void ImagePickerViewModel::generate()
{
    if (!isUploadAllowed()) {
        QTimer::singleShot(0, this, [this] { setConfiramtionPresented(true); });
        return;
    }
    if (!m_image || m_generationRunning)
        return;
    m_generationRunning = true;
    m_payload->image = *m_image;
    m_payload->style = m_style;
    m_payload->pushToken = PushService::shared().pushToken();
    QTimer::singleShot(0, this, [this] { setGenerating(true); });
    Haptics::shared().impactOccurred(Haptics::Impact::medium);
    QTimer::singleShot(0, this, [this] { runGeneration(); });
}

void ImagePickerViewModel::confirmUpload()
{
    m_isUserConfirmUploading = true;
    Storage::shared().storeValue(true, StorageKey::isUserConfirmUploading);
    generate();
}

void ImagePickerViewModel::setConfiramtionPresented(bool presented)
{
    if (presented == m_isConfiramtionPresented)
        return;
    m_isConfiramtionPresented = presented;
    emit isConfiramtionPresentedChanged();
}

void ImagePickerViewModel::setGenerating(bool generating)
{
    if (generating == m_isGenerating)
        return;
    m_isGenerating = generating;
    emit isGeneratingChanged();
    if (generating)
        beginGenerationTask();
    else
        endGenerationTask();
}

QCoro::Task<> ImagePickerViewModel::runGeneration()
{
    QPointer<ImagePickerViewModel> self(this);
    const std::shared_ptr<GeneratorPayload> payload = m_payload;
    auto counting = storedGenerationCount();
    const int count = co_await counting;
    payload->number_of_gens = count;
    logGenerationEvent(AnalyticsEvent::generate_started, payload->style.id, count);
    // This generation counts from here on, also in the events that end it.
    const int countWithThis = count + 1;
    KeychainStorage::shared().storeValue(countWithThis, generationCountKey);
    ImageGenerator generator;
    std::optional<QImage> result;
    QString failure;
    try {
        // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
        QCoro::Task<QImage> generating = generator.generate(payload);
        result = co_await generating;
    } catch (const std::exception& error) {
        failure = localizedDescription(error);
    }
    // A result is kept in the history even when the screen has gone meanwhile.
    if (result) {
        ImageSaveService::saveToHistory(*result);
        if (self && self->m_router)
            self->m_router->showImagePreview(*result, payload->image, payload->style);
        logGenerationEvent(AnalyticsEvent::generate_finished, payload->style.id, countWithThis);
    } else {
        PopupPresenter::show(failure, std::nullopt, failureToastSeconds);
        logGenerationEvent(AnalyticsEvent::generate_failed, payload->style.id, countWithThis);
    }
    if (!self) {
        endGenerationTask();
        co_return;
    }
    self->m_generationRunning = false;
    QTimer::singleShot(0, self, [self] {
        if (self)
            self->setGenerating(false);
    });
}

void ImagePickerViewModel::setImage(std::optional<QImage> image)
{
    if (!image && !m_image)
        return;
    m_image = std::move(image);
    emit imageChanged();
}

void ImagePickerViewModel::setActivityTitle(AcitvityText title)
{
    if (title == m_activityTitle)
        return;
    m_activityTitle = title;
    emit activityTitleChanged();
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
    if (PlatformViewController* presenter = m_router ? m_router->root() : nullptr)
        ImagePickerController::present(source, this, *presenter);
}

void ImagePickerViewModel::removeImage()
{
    logChangeImage();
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
    const std::optional<QImage> photo = info.editedImage ? info.editedImage : info.originalImage;
    picker->dismiss(true);
    if (photo && !photo->isNull())
        usePickedPhoto(*photo);
}

void ImagePickerViewModel::imagePickerControllerDidCancel(ImagePickerController* picker)
{
    picker->dismiss(true);
}

QCoro::Task<> ImagePickerViewModel::usePickedPhoto(QImage photo)
{
    QPointer<ImagePickerViewModel> self(this);
    QFuture<QImage> scaling = QtConcurrent::run([photo] { return downscaledForUpload(photo); });
    QImage scaled = co_await scaling;
    if (self)
        self->setImage(std::move(scaled));
}
