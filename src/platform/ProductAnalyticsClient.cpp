/*
 * Moves event tracking to a worker thread. The constructor moves an uploader onto its own QThread
 * and starts it with one blocking call. After that, track and flush only post queued calls and
 * never wait. The event count is shared through an atomic that the uploader writes and
 * pendingEventCount reads. shutdown drains the calls already posted before the thread stops.
 */
#include "platform/ProductAnalyticsClient.h"

#include "platform/PlatformLogging.h"
#include "platform/ProductAnalyticsUploader.h"

#include <QDateTime>

ProductAnalyticsClient::ProductAnalyticsClient(ProductAnalyticsConfiguration configuration)
    : m_configuration(std::move(configuration))
    , m_uploader(new ProductAnalyticsUploader(m_configuration, m_pending))
{
    m_thread.setObjectName(QStringLiteral("ProductAnalytics"));
    // The uploader has no parent, so it can be moved. From here its slots and the objects it makes
    // in start() run on m_thread.
    m_uploader->moveToThread(&m_thread);
    // The uploader is deleted on its own thread once the thread's event loop ends.
    QObject::connect(&m_thread, &QThread::finished, m_uploader, &QObject::deleteLater);
    m_thread.start();
    // Blocking once, so pendingEventCount() is right from the start.
    QMetaObject::invokeMethod(m_uploader, &ProductAnalyticsUploader::start, Qt::BlockingQueuedConnection);
    qCInfo(lcProductAnalytics) << "Product analytics ready:" << m_configuration.flushQueueSize << "events per batch,"
                               << m_configuration.flushIntervalMillis << "ms interval," << m_pending->load()
                               << "events waiting";
}

ProductAnalyticsClient::~ProductAnalyticsClient()
{
    shutdown();
}

void ProductAnalyticsClient::track(const QString& eventType, const QMap<QString, QString>& properties)
{
    // After shutdown() the thread has stopped, so events are ignored instead of posted to a loop
    // that no longer runs.
    if (!m_thread.isRunning())
        return;
    // The time is taken on the caller's thread, so the event keeps the moment it happened even if
    // the worker is busy.
    const auto time = QDateTime::currentMSecsSinceEpoch();
    // The lambda copies the type and properties, so the caller's objects may change or go away
    // right after this returns.
    QMetaObject::invokeMethod(m_uploader,
        [uploader = m_uploader, eventType, properties, time] { uploader->track(eventType, properties, time); });
}

void ProductAnalyticsClient::flush()
{
    if (m_thread.isRunning())
        QMetaObject::invokeMethod(m_uploader, &ProductAnalyticsUploader::flush);
}

void ProductAnalyticsClient::shutdown()
{
    if (!m_thread.isRunning())
        return;
    // Events are written as they arrive; waiting for a no-op drains the ones still in flight.
    QMetaObject::invokeMethod(
        m_uploader, [] {}, Qt::BlockingQueuedConnection);
    m_thread.quit();
    // Waiting here means the destructor, which calls shutdown(), never destroys the thread while
    // it runs; a second call returns early.
    m_thread.wait();
}
