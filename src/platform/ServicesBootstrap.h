#pragma once

#include "platform/RecordedCalls.h"

// The messaging, event-analytics and remote-configuration services share one bootstrap from
// the application's service configuration. The desktop clients need nothing more than their
// settings, so the bootstrap records and logs which project it was given.
class ServicesBootstrap
{
public:
    static ServicesBootstrap& shared();

    void configure(const QString& projectIdentifier);

    bool isConfigured() const { return m_configured; }
    RecordedCalls& recorded() { return m_recorded; }

private:
    ServicesBootstrap();

    bool m_configured = false;
    RecordedCalls m_recorded;
};
