#pragma once

#include <QByteArray>
#include <QNetworkReply>

#include <QCoroTask>

#include <chrono>

// Time-outs of the shared session: a generation answer can take minutes.
inline constexpr std::chrono::seconds requestTimeout { 600 }; // longest wait without any data
inline constexpr std::chrono::seconds resourceTimeout { 600 }; // longest whole transfer

// Largest answer body or download: a real result, a picture of a few megabytes (as base64 text
// or as a file), stays far below it.
inline constexpr qint64 maximumAnswerBytes = 32 * 1024 * 1024;

// Waits for the reply and returns its body whatever the HTTP status; throws NetworkError when
// the transfer failed without an answer or the body grows past maxBytes. Takes ownership of
// the reply.
QCoro::Task<QByteArray> answerBody(QNetworkReply* reply, qint64 maxBytes = maximumAnswerBytes);

// The same for a download: an answer with an HTTP error status throws NetworkError too.
QCoro::Task<QByteArray> downloadedBody(QNetworkReply* reply, qint64 maxBytes = maximumAnswerBytes);
