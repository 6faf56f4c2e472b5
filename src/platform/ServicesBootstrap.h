#pragma once

#include "platform/RecordedCalls.h"

#include <memory>

// The messaging, event-analytics and remote-configuration services share one bootstrap from
// the application's service configuration. The desktop clients need nothing more than their
// settings, so the bootstrap records and logs which project it was given.
class ServicesBootstrap
{
public:
    ServicesBootstrap();

    static std::shared_ptr<ServicesBootstrap> shared();

    void configure(const QString& projectIdentifier);

    RecordedCalls& recorded() { return m_recorded; }

private:
    RecordedCalls m_recorded;
};
