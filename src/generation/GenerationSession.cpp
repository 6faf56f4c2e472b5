/*
 * Serialises every generation through run(): a start while busy returns ignored, otherwise busy is
 * set with a background task held, generateResult does the work, and busy clears afterwards. The
 * public generate calls only build a GenerationRun with each kind's history order, preview, toast
 * length, haptic and title. Uploads wait on consent: afterConsent either runs the start at once or
 * parks it until confirmUpload. Style runs also read and bump a stored generation count and log
 * start, finish and failure with it.
 */
#include "generation/GenerationSession.h"

#include "generation/UploadConsent.h"
#include "models/StyleOptions.h"
#include "platform/Application.h"
#include "platform/DetachedTask.h"
#include "platform/Haptics.h"
#include "services/API.h"
#include "services/AnalyticsService.h"
#include "services/ImageGenerator.h"
#include "services/KeychainStorage.h"
#include "services/PushService.h"

#include <utility>

namespace
{

// How long a failure's toast shows.
constexpr double failureToastSeconds = 3;
constexpr double expansionFailureToastSeconds = 2;

// A missing stored count reads as 0.
QCoro::Task<int> storedGenerationCount()
{
    auto reading = KeychainStorage::shared()->storedValue<int>(ImageGenerator::generationCountKey);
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

// Counts the generation and logs its start before the request; `countWithThis` is the count
// the events that end it carry.
QCoro::Task<QImage> countedGeneration(
    ImageGenerator& generator, std::shared_ptr<GeneratorPayload> payload, std::shared_ptr<int> countWithThis)
{
    // Order matters: the count is read, put in the payload, logged and stored as count + 1 before
    // the request, so a failed request is still counted. With 4 stored, the payload carries 4, 5
    // is stored and the finish or failure event carries 5.
    auto counting = storedGenerationCount();
    const int count = co_await counting;
    payload->number_of_gens = count;
    logGenerationEvent(AnalyticsEvent::generate_started, payload->style.id, count);
    *countWithThis = count + 1;
    KeychainStorage::shared()->storeValue(*countWithThis, ImageGenerator::generationCountKey);
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QCoro::Task<QImage> generating = generator.generate(payload);
    // The request took its own copy: the photo is not kept past the upload for the screens.
    payload->image = QImage();
    co_return co_await generating;
}

} // namespace

GenerationSession::GenerationSession(DataBase history, QObject* parent)
    : QObject(parent)
    , m_history(std::move(history))
{
}

GenerationSession::~GenerationSession() = default;

QVariant GenerationSession::processingTitle() const
{
    return m_processingTitle ? QVariant(*m_processingTitle) : QVariant();
}

void GenerationSession::setConsentPresented(bool presented)
{
    // Only a change emits the signal.
    if (presented == m_isConsentPresented)
        return;
    m_isConsentPresented = presented;
    emit isConsentPresentedChanged();
}

void GenerationSession::afterConsent(QObject* context, std::function<void()> start)
{
    if (UploadConsent::isUploadAllowed(UploadConsent::isStored())) {
        start();
        return;
    }
    // A second call before Allow replaces the parked start and context.
    m_pendingContext = context;
    m_pendingStart = std::move(start);
    setConsentPresented(true);
}

void GenerationSession::confirmUpload()
{
    setConsentPresented(false);
    UploadConsent::store();
    // Taken out of the member first, so a repeated Allow calls nothing; the consent is stored even
    // when nothing waited or the context has gone.
    const std::function<void()> start = std::exchange(m_pendingStart, {});
    if (start && m_pendingContext)
        start();
}

void GenerationSession::generateStyle(std::shared_ptr<GeneratorPayload> payload, QImage photo, PreviewFrom previewFrom)
{
    // Written by countedGeneration when the request runs and read after the run by
    // runCountedStyle; it stays 0 when the run is ignored, which logs nothing.
    auto countWithThis = std::make_shared<int>(0);
    const Style style = payload->style;
    GenerationRun styleRun {
        // The photo is handed on, so that the run does not keep it while the answer comes.
        .request =
            [payload, photo = std::move(photo), style, countWithThis](ImageGenerator& generator) mutable {
                // The lambda is mutable so the photo can be moved out: the first call sends it and
                // any later call would send an empty image.
                payload->image = std::exchange(photo, QImage());
                payload->style = style;
                payload->pushToken = PushService::shared()->pushToken();
                return countedGeneration(generator, payload, countWithThis);
            },
        // A result is kept in the history even when the screen has gone meanwhile.
        .history = HistoryRecord::beforePreview,
        .previewFrom = std::move(previewFrom),
        // A style's preview neither shows nor blends the photo.
        .previewOriginal = std::nullopt,
        .previewMadeBy = style,
        .failureToastSeconds = failureToastSeconds,
        .haptic = true,
        .processingTitle = std::nullopt,
    };
    runDetached(runCountedStyle(std::move(styleRun), std::move(payload), std::move(countWithThis)));
}

QCoro::Task<> GenerationSession::runCountedStyle(
    GenerationRun styleRun, std::shared_ptr<GeneratorPayload> payload, std::shared_ptr<int> countWithThis)
{
    QCoro::Task<GenerationOutcome> running = run(std::move(styleRun));
    const GenerationOutcome outcome = co_await running;
    // An ignored run never sent a request and logs neither event.
    if (outcome == GenerationOutcome::succeeded)
        logGenerationEvent(AnalyticsEvent::generate_finished, payload->style.id, *countWithThis);
    else if (outcome == GenerationOutcome::failed)
        logGenerationEvent(AnalyticsEvent::generate_failed, payload->style.id, *countWithThis);
}

void GenerationSession::generateTool(QImage image, AITool tool, PreviewFrom previewFrom)
{
    // The input image becomes the preview's original, and the result is recorded after the preview
    // opens.
    runDetached(run({
        .request
        = [image, tool](ImageGenerator& generator) { return generator.generateTool(image, tool, std::nullopt); },
        .history = HistoryRecord::afterPreview,
        .previewFrom = std::move(previewFrom),
        .previewOriginal = image,
        .previewMadeBy = tool,
        .failureToastSeconds = failureToastSeconds,
        .haptic = true,
        .processingTitle = std::nullopt,
    }));
}

void GenerationSession::expand(QImage image, AITool tool, QString ratio, PreviewFrom previewFrom)
{
    // Expansion shows a fixed processing title, gives no haptic, uses the shorter toast and keeps
    // nothing in the history.
    runDetached(run({
        .request
        = [image, tool, ratio](ImageGenerator& generator) { return generator.generateTool(image, tool, ratio); },
        .history = HistoryRecord::none,
        .previewFrom = std::move(previewFrom),
        .previewOriginal = std::nullopt,
        .previewMadeBy = tool,
        .failureToastSeconds = expansionFailureToastSeconds,
        .haptic = false,
        .processingTitle = message(AcitvityText::text1),
    }));
}

void GenerationSession::generateCreate(QList<QImage> images, QString prompt, PreviewFrom previewFrom)
{
    runDetached(
        run(pageRun([images, prompt](ImageGenerator& generator) { return generator.generateCreate(images, prompt); },
            std::move(previewFrom))));
}

void GenerationSession::generateClothes(QList<QImage> images, PreviewFrom previewFrom)
{
    runDetached(run(pageRun(
        [images](ImageGenerator& generator) { return generator.generateClothes(images); }, std::move(previewFrom))));
}

GenerationRun GenerationSession::pageRun(GenerationRequest request, PreviewFrom previewFrom)
{
    return {
        .request = std::move(request),
        .history = HistoryRecord::afterPreview,
        .previewFrom = std::move(previewFrom),
        .previewOriginal = std::nullopt,
        .previewMadeBy = std::optional<Style>(),
        .failureToastSeconds = failureToastSeconds,
        .haptic = true,
        .processingTitle = std::nullopt,
    };
}

void GenerationSession::logPhotoChange()
{
    runDetached(logChangeImage());
}

void GenerationSession::setBusy(bool busy, std::optional<QString> title)
{
    // Only transitions act, so a repeated setBusy(true) starts no second background task and the
    // title changes only with the busy state.
    if (busy == m_isBusy)
        return;
    // Set before the signal, because processingTitle shares isBusyChanged and readers must see the
    // new title.
    m_processingTitle = std::move(title);
    m_isBusy = busy;
    emit isBusyChanged();
    if (busy) {
        // A static in API holds the handle; it is reset to invalidBackgroundTask once ended.
        API::backgroundTask = Application::shared()->beginBackgroundTask(QStringLiteral("ImageGeneration"), {});
    } else {
        Application::shared()->endBackgroundTask(API::backgroundTask);
        API::backgroundTask = invalidBackgroundTask;
    }
}

QCoro::Task<GenerationOutcome> GenerationSession::run(GenerationRun run)
{
    // Checked before the haptic and before busy is set, so an ignored start has no effect at all.
    if (m_isBusy)
        co_return GenerationOutcome::ignored;
    if (run.haptic)
        Haptics::shared()->impactOccurred(Haptics::Impact::medium);
    setBusy(true, run.processingTitle);
    // The session may be destroyed while the generation runs; busy is cleared only when it still
    // exists.
    QPointer<GenerationSession> self(this);
    QCoro::Task<GenerationOutcome> generating = generateResult(std::move(run), m_history);
    const GenerationOutcome outcome = co_await generating;
    if (self)
        self->setBusy(false, std::nullopt);
    co_return outcome;
}
