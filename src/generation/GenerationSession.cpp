#include "generation/GenerationSession.h"

#include "generation/UploadConsent.h"
#include "platform/Application.h"
#include "platform/Haptics.h"
#include "services/API.h"

GenerationSession::GenerationSession(QObject* parent)
    : QObject(parent)
{
}

GenerationSession::~GenerationSession() = default;

QVariant GenerationSession::processingTitle() const
{
    return m_processingTitle ? QVariant(*m_processingTitle) : QVariant();
}

void GenerationSession::setConsentPresented(bool presented)
{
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
    m_pendingContext = context;
    m_pendingStart = std::move(start);
    setConsentPresented(true);
}

void GenerationSession::confirmUpload()
{
    setConsentPresented(false);
    UploadConsent::store();
    const std::function<void()> start = std::exchange(m_pendingStart, {});
    if (start && m_pendingContext)
        start();
}

void GenerationSession::setBusy(bool busy, std::optional<QString> title)
{
    if (busy == m_isBusy)
        return;
    m_processingTitle = std::move(title);
    m_isBusy = busy;
    emit isBusyChanged();
    if (busy) {
        API::backgroundTask = Application::shared()->beginBackgroundTask(QStringLiteral("ImageGeneration"), {});
    } else {
        Application::shared()->endBackgroundTask(API::backgroundTask);
        API::backgroundTask = invalidBackgroundTask;
    }
}

QCoro::Task<GenerationOutcome> GenerationSession::run(GenerationRun run)
{
    if (m_isBusy)
        co_return GenerationOutcome::ignored;
    if (run.haptic)
        Haptics::shared()->impactOccurred(Haptics::Impact::medium);
    setBusy(true, run.processingTitle);
    QPointer<GenerationSession> self(this);
    QCoro::Task<GenerationOutcome> generating = generateResult(std::move(run));
    const GenerationOutcome outcome = co_await generating;
    if (self)
        self->setBusy(false, std::nullopt);
    co_return outcome;
}
