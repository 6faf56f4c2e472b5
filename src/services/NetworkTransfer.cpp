/*
 * Waits for a network reply as a coroutine and turns it into its body or a NetworkError. Both
 * public functions call one helper that owns the reply and aborts it on the whole-transfer
 * time-out or when the size limit is passed. Once the reply ends, the helper checks in turn for
 * the time-out, a refused redirect, the size, whether an HTTP answer came, the status (downloads
 * only) and a cut-short body.
 */
#include "services/NetworkTransfer.h"

#include "platform/GuardedNetworkAccess.h"
#include "services/NetworkError.h"

#include <QCoroNetworkReply>
#include <QTimer>

#include <memory>

namespace
{

// Whether the reply carries an HTTP answer (any status), as opposed to a transport failure.
bool hasAnswer(const QNetworkReply& reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    // An HTTP error status such as 404 still counts as an answer; a transport error does not, even
    // when a status code came with it.
    return reply.error() == QNetworkReply::NoError || isHttpStatusError(reply.error());
}

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

enum class AcceptedStatus { any, success };

QCoro::Task<QByteArray> receivedBody(QNetworkReply* rawReply, qint64 maxBytes, AcceptedStatus accepted)
{
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(rawReply);
    // Each abort ends the reply the same way, so flags shared with the callbacks tell the time-out
    // and the size limit apart afterwards.
    auto timedOut = std::make_shared<bool>(false);
    QTimer::singleShot(resourceTimeout, rawReply, [rawReply, timedOut] {
        *timedOut = true;
        rawReply->abort();
    });
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(rawReply, &QNetworkReply::downloadProgress, rawReply,
        [rawReply, tooLarge, maxBytes](qint64 received, qint64 total) {
            // Either the bytes so far or the announced total may pass the limit; e.g. with 32 MiB,
            // an announced total of 40 MiB aborts at the first progress signal, before the body
            // arrives.
            if (received > maxBytes || total > maxBytes) {
                *tooLarge = true;
                rawReply->abort();
            }
        });
    if (!reply->isFinished())
        co_await rawReply;
    if (*timedOut)
        throw NetworkError(QNetworkReply::TimeoutError, QStringLiteral("The request timed out."));
    if (const auto refusal = refusedRedirect(*reply))
        throw NetworkError(QNetworkReply::InsecureRedirectError, *refusal);
    if (*tooLarge || reply->bytesAvailable() > maxBytes)
        throw NetworkError(
            QNetworkReply::OperationCanceledError, QStringLiteral("The answer is larger than %1 bytes.").arg(maxBytes));
    if (!hasAnswer(*reply) || (accepted == AcceptedStatus::success && reply->error() != QNetworkReply::NoError))
        throw NetworkError(reply->error(), reply->errorString());
    QByteArray body = reply->readAll();
    // A connection closed before the announced length arrived is no answer, whatever the
    // network layer made of it. (A compressed answer announces its compressed length.)
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    const bool compressed = !reply->rawHeader("Content-Encoding").isEmpty();
    if (announced.isValid() && !compressed && body.size() < announced.toLongLong())
        throw NetworkError(QNetworkReply::RemoteHostClosedError,
            QStringLiteral("The connection closed after %1 of %2 bytes.").arg(body.size()).arg(announced.toLongLong()));
    co_return body;
}

} // namespace

QCoro::Task<QByteArray> answerBody(QNetworkReply* reply, qint64 maxBytes)
{
    return receivedBody(reply, maxBytes, AcceptedStatus::any);
}

QCoro::Task<QByteArray> downloadedBody(QNetworkReply* reply, qint64 maxBytes)
{
    return receivedBody(reply, maxBytes, AcceptedStatus::success);
}
