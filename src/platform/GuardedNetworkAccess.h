#pragma once

#include <QNetworkAccessManager>

// A network access manager whose replies follow a redirect only to an allowed endpoint
// (https, or plain http on loopback); any other redirect ends the reply with
// QNetworkReply::InsecureRedirectError.
class GuardedNetworkAccess : public QNetworkAccessManager
{
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* body) override;
};
