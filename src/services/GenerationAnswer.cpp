/*
 * Turns a generation answer into a picture. The body is parsed off the main thread with
 * runPhotoWork, and its base64 field is taken out before the rest becomes a GenerationResponse.
 * After that, a backend error wins, then a base64 picture, then a URL that is downloaded and
 * decoded. Each failure is thrown as an AppError: custom with the backend's text, otherwise
 * general.
 */
#include "services/GenerationAnswer.h"

#include "models/AppConfig.h"
#include "models/AppError.h"
#include "models/ImageHelpers.h"
#include "models/PhotoWork.h"
#include "services/API.h"
#include "services/BackendRequests.h"
#include "services/NetworkTransfer.h"

#include <QCoroFuture>
#include <QNetworkRequest>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace
{

// This is the standard alphabet without '='; decodedBase64 handles padding separately.
bool isBase64Character(char character)
{
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')
        || (character >= '0' && character <= '9') || character == '+' || character == '/';
}

QImage imageFromBase64Text(const QByteArray& utf8)
{
    const auto bytes = decodedBase64(utf8);
    return bytes ? decodedImage(*bytes) : QImage();
}

QImage imageFromBase64Text(const QString& text)
{
    // Anything outside ASCII becomes bytes that are not in the alphabet.
    return imageFromBase64Text(text.toUtf8());
}

QCoro::Task<QImage> imageFromBase64(QString text)
{
    auto decoding = runPhotoWork([](const QString& base64) { return imageFromBase64Text(base64); }, text);
    QImage image = co_await decoding;
    // A null image covers both text that is not valid base64 and bytes that do not decode as a
    // picture.
    if (image.isNull())
        throw AppError::general();
    co_return image;
}

QCoro::Task<QImage> imageFromURL(QString text)
{
    // A rejected address throws before any request is made.
    const auto url = downloadableImageUrl(text);
    if (!url)
        throw AppError::general();
    QNetworkRequest request(*url);
    // The transfer timeout is set from requestTimeout, counted in milliseconds.
    request.setTransferTimeout(std::chrono::milliseconds(requestTimeout).count());
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    auto answering = answerBody(API::session()->get(request));
    const QByteArray bytes = co_await answering;
    auto decoding = runPhotoWork(decodedImage, bytes);
    QImage image = co_await decoding;
    if (image.isNull())
        throw AppError::general();
    co_return image;
}

// A generation answer's body decoded off the main thread, its base64 picture too.
struct DecodedAnswer {
    std::optional<GenerationResponse> response; // absent when the body does not decode
    QString decodingError;
    // This is set whenever the document had a base64 string, even when that string failed to give
    // an image.
    bool hasBase64 = false;
    QImage image; // of the base64 text
};

// Takes the base64 text out of the document, so that it is never copied into a QString.
std::optional<std::string> takenBase64(nlohmann::json& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto it = json.find("base64");
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    // The string is moved out and its key erased, so the rest of the document is converted without
    // it and the text is never copied.
    std::string text = std::move(it->get_ref<std::string&>());
    json.erase(it);
    return text;
}

DecodedAnswer decodedAnswer(QByteArray body)
{
    DecodedAnswer decoded;
    std::optional<std::string> base64;
    try {
        auto json = nlohmann::json::parse(body.cbegin(), body.cend());
        // The raw body is released once it is parsed, so it is not held alongside the decoded
        // picture.
        body = QByteArray();
        base64 = takenBase64(json);
        decoded.response = json.get<GenerationResponse>();
    } catch (const std::exception& error) {
        // Any parse or conversion error leaves the response absent and keeps the error's text.
        decoded.decodingError = QString::fromUtf8(error.what());
        return decoded;
    }
    decoded.hasBase64 = base64.has_value();
    // The backend's error text wins over its picture.
    if (base64 && !decoded.response->error)
        decoded.image = imageFromBase64Text(QByteArray::fromRawData(base64->data(), qsizetype(base64->size())));
    return decoded;
}

} // namespace

std::optional<QUrl> downloadableImageUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // Never a local file, and plain http only on loopback.
    if (!isAllowedEndpoint(url))
        return std::nullopt;
    return url;
}

std::optional<QByteArray> decodedBase64(const QByteArray& text)
{
    // For example, "QUJD" (four characters) passes this check, while "QUJ" fails it. With "QQ=="
    // the padding is 2, so only "QQ" is checked against the alphabet.
    if (text.size() % 4 != 0)
        return std::nullopt;
    const auto padding = text.endsWith("==") ? 2 : text.endsWith('=') ? 1 : 0;
    // An '=' anywhere before the final padding fails this check.
    if (!std::all_of(text.cbegin(), text.cend() - padding, isBase64Character))
        return std::nullopt;
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(*result);
}

QCoro::Task<QImage> resultImage(GenerationResponse response)
{
    // A backend error takes precedence, then base64 text, then a URL; an answer with none of these
    // is a general error.
    if (response.error)
        throw AppError::custom(*response.error);
    if (response.base64) {
        auto decoding = imageFromBase64(*response.base64);
        QImage image = co_await decoding;
        co_return image;
    }
    if (response.url) {
        auto loading = imageFromURL(*response.url);
        QImage image = co_await loading;
        co_return image;
    }
    throw AppError::general();
}

QCoro::Task<QImage> answeredResultImage(QByteArray body)
{
    auto decoding = runPhotoWork(decodedAnswer, std::move(body));
    DecodedAnswer answer = co_await decoding;
    // A body that does not decode is printed with its reason and reported as a general error.
    if (!answer.response) {
        BackendRequests::printExecutionError(answer.decodingError);
        throw AppError::general();
    }
    if (answer.response->error)
        throw AppError::custom(*answer.response->error);
    // When base64 was present, its result is final, and the URL is never tried, even if the image
    // is null.
    if (answer.hasBase64) {
        if (answer.image.isNull())
            throw AppError::general();
        co_return std::move(answer.image);
    }
    // The document had no base64 string, so resultImage downloads from the URL or throws a general
    // error.
    auto finishing = resultImage(std::move(*answer.response));
    QImage image = co_await finishing;
    co_return image;
}
