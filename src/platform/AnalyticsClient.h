#pragma once

#include <QMap>
#include <QString>

// An analytics service as the application uses it: one named event with text properties.
class AnalyticsClient
{
public:
    virtual ~AnalyticsClient() = default;
    // Returns at once; delivery is the client's business.
    virtual void track(const QString& eventType, const QMap<QString, QString>& properties) = 0;
};
