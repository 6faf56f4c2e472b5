#pragma once

#include <QByteArray>
#include <QNetworkReply>

#include <QCoroTask>

#include <chrono>
#include <optional>

// Time-outs of the shared session: a generation answer can take minutes.
inline constexpr std::chrono::seconds requestTimeout { 600 }; // longest wait without any data
inline constexpr std::chrono::seconds resourceTimeout { 600 }; // longest whole transfer

// Waits for the reply and returns its body whatever the HTTP status; throws NetworkError when
// the transfer failed without an answer or the body grows past maxBytes. Takes ownership of
// the reply.
QCoro::Task<QByteArray> answerBody(QNetworkReply* reply, std::optional<qint64> maxBytes = std::nullopt);
