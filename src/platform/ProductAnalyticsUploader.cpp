/*
 * Runs on the client's worker thread and keeps analytics events in a persistent queue on disk. It
 * tags each event with device and session fields and posts them in batches to the configured URL.
 * Only one request is in flight at a time. The answer decides what happens next: a 200 removes the
 * batch, a 400 removes the refused events, a 413 halves the batch size, transient failures retry
 * with a growing delay, and other statuses drop the batch. Every change to the queue is published
 * to the shared atomic counter.
 */
#include "platform/ProductAnalyticsUploader.h"

#include "platform/AnalyticsAnswers.h"
#include "platform/GuardedNetworkAccess.h"
#include "platform/PlatformLogging.h"
#include "platform/PrivateFiles.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace
{

QString newIdentifier()
{
    // The id is a random UUID; each event gets a fresh one as insert_id, and the device gets one
    // as its id.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

nlohmann::json toJson(const QMap<QString, QString>& properties)
{
    auto json = nlohmann::json::object();
    // Every value becomes a JSON string. QMap keys are unique, so no property is overwritten.
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        json[it.key().toStdString()] = it.value().toStdString();
    return json;
}

} // namespace

ProductAnalyticsUploader::ProductAnalyticsUploader(
    ProductAnalyticsConfiguration configuration, std::shared_ptr<std::atomic<int>> pending)
    : m_configuration(std::move(configuration))
    , m_pending(std::move(pending))
    , m_batchLimit(std::max(1, m_configuration.flushQueueSize))
{
}

void ProductAnalyticsUploader::start()
{
    // This runs on the worker thread, through the client's blocking call. So the queue, network
    // access and timers are created on that thread and have their parent there.
    m_queue = std::make_unique<PersistentEventQueue>(
        m_configuration.storageDirectory + QStringLiteral("/events.json"), m_configuration.maxStoredEvents);
    m_deviceId = deviceId();
    m_network = new GuardedNetworkAccess(this);
    m_flushTimer = new QTimer(this);
    connect(m_flushTimer, &QTimer::timeout, this, &ProductAnalyticsUploader::flush);
    m_flushTimer->start(m_configuration.flushIntervalMillis);
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &ProductAnalyticsUploader::upload);
    // Publishes the number of events already on disk before any new ones arrive.
    queueChanged();
    if (!m_configuration.serverUrl || m_configuration.apiKey.isEmpty())
        qCWarning(lcUploader) << "No analytics endpoint or key configured; events stay on disk";
}

void ProductAnalyticsUploader::track(const QString& eventType, const QMap<QString, QString>& properties, qint64 time)
{
    if (m_configuration.autocapture.sessions
        && (m_sessionId < 0 || time - m_lastEventTime > m_configuration.minTimeBetweenSessionsMillis)) {
        if (m_sessionId >= 0)
            enqueue(QStringLiteral("session_end"), nlohmann::json::object(), m_lastEventTime);
        m_sessionId = time;
        enqueue(QStringLiteral("session_start"), nlohmann::json::object(), time);
    }
    m_lastEventTime = time;
    enqueue(eventType, toJson(properties), time);
    // The threshold is flushQueueSize, not m_batchLimit; after a 413, uploadIfFull keeps sending
    // the smaller batches.
    if (m_queue->size() >= m_configuration.flushQueueSize)
        upload();
}

void ProductAnalyticsUploader::enqueue(const QString& eventType, const nlohmann::json& properties, qint64 time)
{
    m_queue->append({ { "event_type", eventType.toStdString() }, { "event_properties", properties },
        { "device_id", m_deviceId.toStdString() }, { "time", time },
        { "session_id", m_configuration.autocapture.sessions ? m_sessionId : -1 },
        { "insert_id", newIdentifier().toStdString() } });
    queueChanged();
}

void ProductAnalyticsUploader::flush()
{
    upload();
}

void ProductAnalyticsUploader::upload()
{
    // Returns early while a request is in flight, while a retry delay is pending, when nothing is
    // queued, or when no endpoint or key is set. Events stay on disk until a later call.
    if (m_uploading || m_retryTimer->isActive() || m_queue->isEmpty() || !m_configuration.serverUrl
        || m_configuration.apiKey.isEmpty())
        return;
    // The batch is only read here, not removed. The answer handler removes `count` events from the
    // front once it knows their fate.
    const auto batch = m_queue->front(m_batchLimit);
    const nlohmann::json body { { "api_key", m_configuration.apiKey.toStdString() }, { "events", batch } };
    QNetworkRequest request(*m_configuration.serverUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "*/*");
    request.setTransferTimeout(m_configuration.requestTimeoutMillis);
    m_uploading = true;
    auto* reply = m_network->post(request, QByteArray::fromStdString(body.dump()));
    const int count = int(batch.size());
    connect(reply, &QNetworkReply::finished, this, [this, reply, count] {
        reply->deleteLater();
        // m_uploading is cleared before the answer is handled, because the handlers call upload()
        // again and it would otherwise return at once.
        m_uploading = false;
        handleAnswer(reply, count);
    });
}

void ProductAnalyticsUploader::handleAnswer(QNetworkReply* reply, int count)
{
    // With no HTTP answer at all, such as a network error or timeout, the attribute is invalid and
    // toInt() gives 0. That case goes to the retry branch.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 200) {
        m_failedAttempts = 0;
        m_queue->removeFront(count);
        queueChanged();
        uploadIfFull();
    } else if (status == 400) {
        handleBadRequest(reply->readAll(), count);
    } else if (status == 413) {
        handleTooLarge(count);
    } else if (status == 0 || status == 408 || status == 429 || status >= 500) {
        qCInfo(lcUploader) << "Upload failed:" << (status ? QString::number(status) : reply->errorString());
        retryLater(count);
    } else {
        drop(count, "refused by the server");
    }
}

void ProductAnalyticsUploader::handleBadRequest(const QByteArray& body, int count)
{
    const auto indices = refusedEventIndices(body, count);
    // When the answer names no refused events, the whole batch goes. Otherwise only the named
    // events are removed, and the rest are sent again right away.
    if (indices.empty())
        return drop(count, "invalid request");
    qCWarning(lcUploader) << "Dropping" << indices.size() << "events the server refused";
    m_queue->removeAt(indices);
    queueChanged();
    upload();
}

void ProductAnalyticsUploader::handleTooLarge(int count)
{
    if (count <= 1)
        return drop(count, "too large");
    // A batch of 30 becomes 15 and is sent again at once. m_batchLimit is only lowered here, so
    // later batches stay this size.
    m_batchLimit = std::max(1, count / 2);
    upload();
}

void ProductAnalyticsUploader::retryLater(int count)
{
    if (++m_failedAttempts > m_configuration.flushMaxRetries) {
        m_failedAttempts = 0;
        return drop(count, "out of retries");
    }
    // The delay doubles per failure, capped at 64 times the base. With a base of 2000 ms, failures
    // 1 to 5 wait 2, 4, 8, 16 and 32 seconds. With 5 retries allowed, the sixth failure drops the
    // batch.
    const int factor = 1 << std::min(m_failedAttempts - 1, 6);
    m_retryTimer->start(m_configuration.retryDelayMillis * factor);
}

void ProductAnalyticsUploader::drop(int count, const char* reason)
{
    qCWarning(lcUploader) << "Dropping" << count << "events:" << reason;
    m_queue->removeFront(count);
    queueChanged();
    uploadIfFull();
}

void ProductAnalyticsUploader::uploadIfFull()
{
    // Batches are smaller after a 413; keep going until the queue is below one batch.
    if (m_queue->size() >= m_batchLimit)
        upload();
}

// This is the only writer of the count that the client's pendingEventCount reads from another
// thread.
void ProductAnalyticsUploader::queueChanged()
{
    m_pending->store(m_queue->size());
}

QString ProductAnalyticsUploader::deviceId() const
{
    QSaveFile file(m_configuration.storageDirectory + QStringLiteral("/device_id"));
    QFile stored(file.fileName());
    // The QFile reads the path of the QSaveFile. The QSaveFile only writes a new id in full on
    // commit, so a failed write cannot leave half an id.
    if (stored.open(QIODevice::ReadOnly)) {
        // Read no more than an id can be long, so that a huge file costs nothing.
        if (auto id = storedDeviceId(stored.read(256)); id && stored.atEnd())
            return *id;
        qCWarning(lcUploader) << "Replacing an unreadable device id in" << stored.fileName();
    }
    const auto created = newIdentifier();
    if (!openPrivateFile(file, QIODevice::WriteOnly) || file.write(created.toUtf8()) < 0 || !file.commit())
        qCWarning(lcUploader) << "Could not keep the device id in" << file.fileName();
    // Even when it cannot be stored, the new id is used for this run; the next start then makes a
    // different one.
    return created;
}
