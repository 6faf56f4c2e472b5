#include "ImagePickerViewModel.h"

#include "generation/GenerationPipeline.h"
#include "generation/UploadConsent.h"
#include "platform/Application.h"
#include "platform/DetachedTask.h"
#include "platform/Haptics.h"
#include "services/API.h"
#include "services/ImageGenerator.h"
#include "services/ImagePicker.h"
#include "services/KeychainStorage.h"
#include "services/PushService.h"

#include <QPointer>
#include <QRandomGenerator>

namespace
{

constexpr double failureToastSeconds = 3;

QList<Choice> styleChoices(const std::vector<Style>& styles)
{
    QList<Choice> choices;
    for (const Style& style : styles)
        choices.append({ .key = style.id, .name = style.title, .image = style.image, .hex = {} });
    return choices;
}

QCoro::Task<int> storedGenerationCount()
{
    auto reading = KeychainStorage::shared()->storedValue<int>(ImagePickerViewModel::generationCountKey);
    co_return (co_await reading).value_or(0);
}

void logGenerationEvent(AnalyticsEvent event, const QString& styleId, int count)
{
    AnalyticsService::shared()->log(
        event, { { AnalyticsParam::generations_count, QString::number(count) }, { AnalyticsParam::style, styleId } });
}

QCoro::Task<> logChangeImage()
{
    auto counting = storedGenerationCount();
    const int count = co_await counting;
    AnalyticsService::shared()->log(
        AnalyticsEvent::change_image, { { AnalyticsParam::generations_count, QString::number(count) } });
}

void beginGenerationTask()
{
    API::backgroundTask = Application::shared()->beginBackgroundTask(QStringLiteral("ImageGeneration"), {});
}

void endGenerationTask()
{
    Application::shared()->endBackgroundTask(API::backgroundTask);
    API::backgroundTask = invalidBackgroundTask;
}

// Counts the generation and logs its start before the request; `countWithThis` is the count
// the events that end it carry.
QCoro::Task<QImage> countedGeneration(
    ImageGenerator& generator, std::shared_ptr<GeneratorPayload> payload, std::shared_ptr<int> countWithThis)
{
    auto counting = storedGenerationCount();
    const int count = co_await counting;
    payload->number_of_gens = count;
    logGenerationEvent(AnalyticsEvent::generate_started, payload->style.id, count);
    *countWithThis = count + 1;
    KeychainStorage::shared()->storeValue(*countWithThis, ImagePickerViewModel::generationCountKey);
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QCoro::Task<QImage> generating = generator.generate(payload);
    co_return co_await generating;
}

} // namespace

const QString ImagePickerViewModel::generationCountKey = QStringLiteral("generationCount");

ImagePickerViewModel::ImagePickerViewModel(std::shared_ptr<GeneratorPayload> payload, QObject* parent)
    : QObject(parent)
    , m_style(payload->style)
    , m_isUserConfirmUploading(UploadConsent::isStored())
    , m_payload(std::move(payload))
    , m_sectionStyles(new ChoiceListModel(styleChoices(m_payload->section.styles), false, this))
{
    AnalyticsService::shared()->log(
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
    Haptics::shared()->impactOccurred(Haptics::Impact::medium);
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
    if (!UploadConsent::isUploadAllowed(m_isUserConfirmUploading)) {
        QTimer::singleShot(0, this, [this] { setConfiramtionPresented(true); });
        return;
    }
    if (m_image)
        runDetached(runGeneration(*m_image));
}

void ImagePickerViewModel::confirmUpload()
{
    m_isUserConfirmUploading = true;
    UploadConsent::store();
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

QCoro::Task<> ImagePickerViewModel::runGeneration(QImage photo)
{
    QPointer<ImagePickerViewModel> self(this);
    const std::shared_ptr<GeneratorPayload> payload = m_payload;
    auto countWithThis = std::make_shared<int>(0);
    QCoro::Task<GenerationOutcome> running = generateResult({
        .request =
            [payload, photo, style = m_style, countWithThis](ImageGenerator& generator) {
                payload->image = photo;
                payload->style = style;
                payload->pushToken = PushService::shared()->pushToken();
                return countedGeneration(generator, payload, countWithThis);
            },
        // A result is kept in the history even when the screen has gone meanwhile.
        .history = HistoryRecord::beforePreview,
        .previewFrom = m_router ? m_router->root() : nullptr,
        .previewOriginal = photo,
        .previewMadeBy = m_style,
        .failureToastSeconds = failureToastSeconds,
        .haptic = true,
        .setLoading =
            [self](bool generating) {
                if (!self) {
                    endGenerationTask();
                    return;
                }
                QTimer::singleShot(0, self, [self, generating] {
                    if (self)
                        self->setGenerating(generating);
                });
            },
    });
    const GenerationOutcome outcome = co_await running;
    if (outcome == GenerationOutcome::succeeded)
        logGenerationEvent(AnalyticsEvent::generate_finished, payload->style.id, *countWithThis);
    else if (outcome == GenerationOutcome::failed)
        logGenerationEvent(AnalyticsEvent::generate_failed, payload->style.id, *countWithThis);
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
    // The screen keeps only the photo's upload size, so the picker need not decode more.
    if (PlatformViewController* presenter = m_router ? m_router->root() : nullptr)
        ImagePickerController::present(source, this, *presenter, ImagePickerController::PhotoUse::upload);
}

void ImagePickerViewModel::removeImage()
{
    runDetached(logChangeImage());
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
    QCoro::Task<QImage> scaling = downscaledOffTheUiThread(std::move(photo));
    QImage scaled = co_await scaling;
    if (self)
        self->setImage(std::move(scaled));
}
