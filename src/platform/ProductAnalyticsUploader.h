#pragma once

#include "platform/PersistentEventQueue.h"
#include "platform/ProductAnalyticsConfiguration.h"

#include <QMap>
#include <QObject>

#include <atomic>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Lives on the client's own thread: queues events on disk and uploads them in batches as
// JSON to the HTTP V2 endpoint, with the documented handling of each answer.
class ProductAnalyticsUploader : public QObject
{
    Q_OBJECT
public:
    ProductAnalyticsUploader(ProductAnalyticsConfiguration configuration, std::shared_ptr<std::atomic<int>> pending);

public slots:
    void start();
    void track(const QString& eventType, const QMap<QString, QString>& properties, qint64 time);
    void flush();

private:
    void enqueue(const QString& eventType, const nlohmann::json& properties, qint64 time);
    void upload();
    void handleAnswer(QNetworkReply* reply, int count);
    void handleBadRequest(const QByteArray& body, int count);
    void handleTooLarge(int count);
    void retryLater(int count);
    void drop(int count, const char* reason);
    void uploadIfFull();
    void queueChanged();
    QString deviceId() const;

    ProductAnalyticsConfiguration m_configuration;
    std::shared_ptr<std::atomic<int>> m_pending;
    std::unique_ptr<PersistentEventQueue> m_queue;
    QNetworkAccessManager* m_network = nullptr;
    QTimer* m_flushTimer = nullptr;
    QTimer* m_retryTimer = nullptr;
    QString m_deviceId;
    qint64 m_sessionId = -1;
    qint64 m_lastEventTime = -1;
    int m_batchLimit = 0;
    int m_failedAttempts = 0;
    bool m_uploading = false;
};
