#include "platform/GuardedNetworkAccess.h"

#include "models/AppConfig.h"
#include "platform/PlatformLogging.h"

#include <QTimer>

#include <memory>

namespace
{

const char refusedRedirectProperty[] = "quendraRefusedRedirect";

// A reply that fails without a request: the URL breaks the endpoint rule.
class RefusedReply final : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QObject* parent)
        : QNetworkReply(parent)
    {
        setOperation(operation);
        setRequest(request);
        setUrl(request.url());
        open(QIODevice::ReadOnly);
        setError(ProtocolUnknownError,
            QStringLiteral("Refusing %1: https required").arg(request.url().toDisplayString(QUrl::RemoveQuery)));
        setFinished(true);
        // Signals of a finished reply still arrive after the caller has connected to them.
        QTimer::singleShot(0, this, [this] {
            emit errorOccurred(error());
            emit finished();
        });
    }

    void abort() override { }
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

} // namespace

QNetworkReply* GuardedNetworkAccess::createRequest(Operation operation, const QNetworkRequest& request, QIODevice* body)
{
    if (!isAllowedEndpoint(request.url())) {
        auto* refused = new RefusedReply(operation, request, this);
        qCWarning(lcEndpointRule).noquote() << refused->errorString();
        return refused;
    }
    QNetworkRequest guarded(request);
    guarded.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, guarded, body);
    // The reply already carries the target when it announces a redirect, so the source is kept here.
    auto source = std::make_shared<QUrl>(request.url());
    connect(reply, &QNetworkReply::redirected, reply, [reply, source](const QUrl& target) {
        const QUrl resolved = source->resolved(target);
        if (isAllowedEndpoint(resolved)) {
            *source = resolved;
            emit reply->redirectAllowed();
            return;
        }
        qCWarning(lcEndpointRule).noquote()
            << "Refusing a redirect from" << source->toDisplayString(QUrl::RemoveQuery) << "to"
            << resolved.toDisplayString(QUrl::RemoveQuery) << ": https required";
        reply->setProperty(refusedRedirectProperty,
            QStringLiteral("The server redirected the request to %1, which the app does not allow (https only).")
                .arg(resolved.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)));
        reply->abort();
    });
    return reply;
}

std::optional<QString> refusedRedirect(const QNetworkReply& reply)
{
    const QVariant refusal = reply.property(refusedRedirectProperty);
    if (!refusal.isValid())
        return std::nullopt;
    return refusal.toString();
}

bool isHttpStatusError(QNetworkReply::NetworkError code)
{
    // Content errors are the 4xx statuses, server errors the 5xx ones; Qt reports a 400 and a
    // 407 outside those ranges.
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
        || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError)
        || code == QNetworkReply::ProtocolInvalidOperationError
        || code == QNetworkReply::ProxyAuthenticationRequiredError;
}
