/*
 * Records tracked events in a list guarded by a mutex and capped at keptEvents, and logs each one.
 */
#include "platform/EventAnalyticsClient.h"

#include "platform/PlatformLogging.h"

void EventAnalyticsClient::track(const QString& eventType, const QMap<QString, QString>& properties)
{
    {
        QMutexLocker lock(&m_mutex);
        m_events.append({ eventType, properties });
        // Appending and then dropping the oldest keeps at most keptEvents entries: the 1001st
        // event evicts the first.
        if (m_events.size() > keptEvents)
            m_events.removeFirst();
    }
    // Logged after the lock is released, and only the parameter count is given.
    qCInfo(lcEventAnalytics) << "Event" << eventType << "with" << properties.size() << "parameters";
}

QList<EventAnalyticsClient::LoggedEvent> EventAnalyticsClient::loggedEvents() const
{
    QMutexLocker lock(&m_mutex);
    return m_events;
}
