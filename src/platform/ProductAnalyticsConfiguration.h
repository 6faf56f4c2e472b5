#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Settings of the product-analytics client; the application fills in every value it relies on.
struct ProductAnalyticsConfiguration {
    enum class ServerZone { US, EU };
    struct Autocapture {
        bool sessions = true;
        bool appLifecycles = false;
        bool screenViews = false;
    };

    explicit ProductAnalyticsConfiguration(QString key)
        : apiKey(std::move(key))
    {
    }

    QString apiKey;
    std::optional<QUrl> serverUrl;
    QString storageDirectory;
    int flushQueueSize = 30;
    int flushIntervalMillis = 30000;
    int flushMaxRetries = 5;
    qint64 minTimeBetweenSessionsMillis = 300000;
    int identifyBatchIntervalMillis = 30000;
    Autocapture autocapture;
    ServerZone serverZone = ServerZone::US;
    // Wait before the first retry of a failed upload; doubles with each further retry.
    int retryDelayMillis = 2000;
    int requestTimeoutMillis = 30000;
    int maxStoredEvents = 1000;
};
