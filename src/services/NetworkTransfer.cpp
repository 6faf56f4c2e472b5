#include "services/NetworkTransfer.h"

#include "services/NetworkError.h"

#include <QCoroNetworkReply>
#include <QTimer>

#include <memory>

namespace
{

bool isHttpStatusError(QNetworkReply::NetworkError code)
{
    // Content errors are the 4xx statuses, server errors the 5xx ones.
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
        || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

// Whether the reply carries an HTTP answer (any status), as opposed to a transport failure.
bool hasAnswer(const QNetworkReply& reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    return reply.error() == QNetworkReply::NoError || isHttpStatusError(reply.error());
}

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

} // namespace

QCoro::Task<QByteArray> answerBody(QNetworkReply* rawReply)
{
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(rawReply);
    auto timedOut = std::make_shared<bool>(false);
    QTimer::singleShot(resourceTimeout, rawReply, [rawReply, timedOut] {
        *timedOut = true;
        rawReply->abort();
    });
    if (!reply->isFinished())
        co_await rawReply;
    if (*timedOut)
        throw NetworkError(QNetworkReply::TimeoutError, QStringLiteral("The request timed out."));
    if (!hasAnswer(*reply))
        throw NetworkError(reply->error(), reply->errorString());
    co_return reply->readAll();
}
