/*
 * Answers every tracking authorisation request with "denied": the status changes and the call is
 * recorded at once, while the completion is posted to the application's event loop.
 */
#include "platform/TrackingAuthorization.h"

#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"

#include <QCoreApplication>
#include <QTimer>

namespace
{

SharedSlot<TrackingAuthorization>& sharedSlot()
{
    static SharedSlot<TrackingAuthorization> slot([] { return std::make_shared<TrackingAuthorization>(); });
    return slot;
}

} // namespace

TrackingAuthorization::TrackingAuthorization()
    : m_recorded(lcTracking())
{
}

std::shared_ptr<TrackingAuthorization> TrackingAuthorization::shared()
{
    return sharedSlot().get();
}

void TrackingAuthorization::requestTrackingAuthorization(std::function<void(TrackingAuthorizationStatus)> completion)
{
    m_status = TrackingAuthorizationStatus::denied;
    m_recorded.record(QStringLiteral("requestTrackingAuthorization"),
        QStringLiteral("Tracking authorisation requested: denied on the desktop"));
    // A zero-delay single shot runs the completion on a later loop turn, never inside the request;
    // the status is captured by value, and a null completion is skipped.
    QTimer::singleShot(0, QCoreApplication::instance(), [completion = std::move(completion), status = m_status] {
        if (completion)
            completion(status);
    });
}
