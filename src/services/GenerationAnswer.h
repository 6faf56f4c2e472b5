#pragma once

#include "models/GenerationResponse.h"

#include <QImage>
#include <QUrl>

#include <QCoroTask>

// The finished image of a generation answer: the backend's error text first (AppError::custom),
// then the base64 bytes, then a download of the URL; anything else is AppError::general.
// Only URLs that keep to the endpoint rule are downloaded; a failed download, or one larger
// than maximumAnswerBytes, throws NetworkError.
QCoro::Task<QImage> resultImage(GenerationResponse response);

// The same for an answer's body, decoded off the main thread with its base64 picture. A body
// that does not decode prints the execution error and throws AppError::general.
QCoro::Task<QImage> answeredResultImage(QByteArray body);

// The URL of an answer's image when it is one to download: https, or http on loopback.
std::optional<QUrl> downloadableImageUrl(const QString& text);

// Strict standard base64: padded to a multiple of four, nothing but the alphabet.
std::optional<QByteArray> decodedBase64(const QByteArray& text);
