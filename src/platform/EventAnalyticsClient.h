#pragma once

#include "platform/AnalyticsClient.h"

#include <QList>
#include <QMutex>

// The second analytics service: nothing to upload to on the desktop, so it records the
// events it is given and logs each one. Only the latest events are kept, so a long session
// does not grow without bound.
class EventAnalyticsClient : public AnalyticsClient
{
public:
    struct LoggedEvent {
        QString name;
        QMap<QString, QString> parameters;
        friend bool operator==(const LoggedEvent&, const LoggedEvent&) = default;
    };

    void track(const QString& eventType, const QMap<QString, QString>& properties) override;
    QList<LoggedEvent> loggedEvents() const;

    static constexpr qsizetype keptEvents = 1000;

private:
    mutable QMutex m_mutex;
    QList<LoggedEvent> m_events;
};
