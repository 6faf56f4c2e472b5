#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>

#include <optional>

// A network access manager that reaches only allowed endpoints (https, or plain http on
// loopback): a request for any other URL fails at once with QNetworkReply::ProtocolUnknownError
// without touching the network, and a redirect to one ends the reply (refusedRedirect() tells
// it from other ends).
class GuardedNetworkAccess : public QNetworkAccessManager
{
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* body) override;
};

// What users read when the reply of a GuardedNetworkAccess ended on a redirect it refused;
// absent for every other end. (The reply itself reports only a cancellation.)
std::optional<QString> refusedRedirect(const QNetworkReply& reply);

// Whether a reply's error only reports its HTTP status (4xx or 5xx): the server did answer.
bool isHttpStatusError(QNetworkReply::NetworkError code);
