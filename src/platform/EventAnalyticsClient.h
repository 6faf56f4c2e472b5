#pragma once

#include "platform/AnalyticsClient.h"

#include <QList>
#include <QMutex>

// The second analytics service: nothing to upload to on the desktop, so it records the
// events it is given and logs each one.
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

private:
    mutable QMutex m_mutex;
    QList<LoggedEvent> m_events;
};
