/*
 * Routes a page's Generate action through the session's upload consent to the page's
 * startGeneration override.
 */
#include "generation/GenerationViewModel.h"

#include "generation/GenerationSession.h"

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
        m_session->afterConsent(this, [this] {
            // Rechecked inside because the session may be gone by the time consent is given.
            if (m_session)
                startGeneration(*m_session);
        });
}
