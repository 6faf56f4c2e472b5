#pragma once

#include "services/AppAPI.h"
#include "services/NetworkTransfer.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QUrl>

#include <QCoroTask>

#include <memory>
#include <optional>

// A request with its body already encoded, ready to go on the wire.
struct EncodedRequest {
    QUrl url;
    QByteArray method;
    std::optional<QByteArray> body; // absent for a GET
    // The network layer decodes a compressed answer on the UI thread, a few milliseconds per
    // megabyte; an answer carrying a picture gains little from compression, so it comes plain.
    bool acceptsCompressedAnswer = true;
};

// Encodes the endpoint's fields. Photos are encoded here, so call it off the main thread on a
// detached copy of the endpoint.
EncodedRequest encodedRequest(const AppAPI& endpoint);

// The HTTP layer of the backend requests: one shared session, the request headers and the
// console lines of each answer.
class BackendRequests
{
public:
    BackendRequests() = delete;

    // Created on first use; redirects obey the endpoint rule.
    static std::shared_ptr<QNetworkAccessManager> session();

    // Sends the request and returns the answer's body whatever the HTTP status, printing the
    // answer line; throws NetworkError when there is no answer or it is longer than maxBytes.
    static QCoro::Task<QByteArray> send(EncodedRequest request, qint64 maxBytes = maximumAnswerBytes);

    static void printExecutionError(const QString& description);

    // The answer line's text of a body: long bodies are cut, with their length after them.
    static QString describedBody(const QByteArray& body);
};
