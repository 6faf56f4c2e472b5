#include "platform/TrackingAuthorization.h"

#include <QCoreApplication>
#include <QTimer>

Q_LOGGING_CATEGORY(lcTracking, "quendra.tracking")

TrackingAuthorization::TrackingAuthorization()
    : m_recorded(lcTracking())
{
}

TrackingAuthorization& TrackingAuthorization::shared()
{
    static TrackingAuthorization instance;
    return instance;
}

void TrackingAuthorization::requestTrackingAuthorization(std::function<void(TrackingAuthorizationStatus)> completion)
{
    m_status = TrackingAuthorizationStatus::denied;
    m_recorded.record(QStringLiteral("requestTrackingAuthorization"),
        QStringLiteral("Tracking authorisation requested: denied on the desktop"));
    QTimer::singleShot(0, QCoreApplication::instance(), [completion = std::move(completion), status = m_status] {
        if (completion)
            completion(status);
    });
}
