#pragma once

#include "platform/AnalyticsClient.h"
#include "platform/ProductAnalyticsConfiguration.h"

#include <QThread>

#include <atomic>
#include <memory>

class ProductAnalyticsUploader;

// The product-analytics client: hands events to an uploader on its own thread, so tracking
// never waits for the disk or the network.
class ProductAnalyticsClient : public AnalyticsClient
{
public:
    explicit ProductAnalyticsClient(ProductAnalyticsConfiguration configuration);
    ~ProductAnalyticsClient() override;
    ProductAnalyticsClient(const ProductAnalyticsClient&) = delete;
    ProductAnalyticsClient& operator=(const ProductAnalyticsClient&) = delete;

    void track(const QString& eventType, const QMap<QString, QString>& properties) override;
    // Uploads what is queued now instead of at the next interval.
    void flush();
    // Waits until every event handed over so far is on disk, then stops the uploader.
    void shutdown();

    const ProductAnalyticsConfiguration& configuration() const { return m_configuration; }
    // Events on disk waiting for upload.
    int pendingEventCount() const { return m_pending->load(); }

private:
    ProductAnalyticsConfiguration m_configuration;
    std::shared_ptr<std::atomic<int>> m_pending = std::make_shared<std::atomic<int>>(0);
    QThread m_thread;
    ProductAnalyticsUploader* m_uploader = nullptr;
};
