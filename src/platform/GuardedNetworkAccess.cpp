#include "platform/GuardedNetworkAccess.h"

#include "models/AppConfig.h"

#include <QLoggingCategory>
#include <QNetworkReply>

Q_LOGGING_CATEGORY(lcRedirect, "quendra.network.redirect")

QNetworkReply* GuardedNetworkAccess::createRequest(Operation operation, const QNetworkRequest& request, QIODevice* body)
{
    QNetworkRequest guarded(request);
    guarded.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, guarded, body);
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        const QUrl resolved = reply->url().resolved(target);
        if (isAllowedEndpoint(resolved)) {
            emit reply->redirectAllowed();
            return;
        }
        qCWarning(lcRedirect) << "Refusing a redirect from" << reply->url().toDisplayString(QUrl::RemoveQuery) << "to"
                              << resolved.toDisplayString(QUrl::RemoveQuery) << ": https required";
        reply->abort();
    });
    return reply;
}
