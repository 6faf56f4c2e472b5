#include "generation/GenerationViewModel.h"

#include "generation/GenerationSession.h"
#include "platform/DetachedTask.h"

GenerationViewModel::GenerationViewModel(GenerationSession* session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

GenerationViewModel::~GenerationViewModel() = default;

void GenerationViewModel::setButtonEnabled(bool enabled)
{
    if (enabled == m_isButtonEnabled)
        return;
    m_isButtonEnabled = enabled;
    emit isButtonEnabledChanged();
}

void GenerationViewModel::submitGeneration()
{
    if (m_session)
        m_session->afterConsent(this, [this] { startGeneration(); });
}

void GenerationViewModel::startGeneration()
{
    auto request = generationRequest();
    if (!request || !m_session)
        return;
    runDetached(m_session->run({
        .request = std::move(request),
        .history = HistoryRecord::afterPreview,
        .previewFrom = previewFrom(),
        .previewOriginal = std::nullopt,
        .previewMadeBy = std::optional<Style>(),
        .failureToastSeconds = errorPopupDuration,
        .haptic = true,
        .processingTitle = std::nullopt,
    }));
}
