#pragma once

#include "platform/RecordedCalls.h"

#include <functional>
#include <memory>

enum class TrackingAuthorizationStatus { notDetermined, restricted, denied, authorized };

// The tracking authorisation prompt. The desktop has no cross-app tracking to allow, so
// the request is recorded and answered "denied" without asking anyone.
class TrackingAuthorization
{
public:
    TrackingAuthorization();

    static std::shared_ptr<TrackingAuthorization> shared();

    // The completion runs later from the event loop, like the system's prompt.
    void requestTrackingAuthorization(std::function<void(TrackingAuthorizationStatus)> completion);
    TrackingAuthorizationStatus status() const { return m_status; }

    RecordedCalls& recorded() { return m_recorded; }

private:
    TrackingAuthorizationStatus m_status = TrackingAuthorizationStatus::notDetermined;
    RecordedCalls m_recorded;
};
