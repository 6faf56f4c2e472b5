#include "services/GenerationAnswer.h"

#include "models/AppConfig.h"
#include "models/AppError.h"
#include "models/ImageHelpers.h"
#include "services/API.h"
#include "services/NetworkTransfer.h"

#include <QNetworkRequest>
#include <QUrl>
#include <QtConcurrent>

#include <QCoroFuture>

#include <algorithm>

namespace
{

bool isBase64Character(char character)
{
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')
        || (character >= '0' && character <= '9') || character == '+' || character == '/';
}

QImage imageFromBase64Text(const QString& text)
{
    // Anything outside ASCII becomes bytes that are not in the alphabet.
    const auto bytes = decodedBase64(text.toUtf8());
    return bytes ? decodedImage(*bytes) : QImage();
}

QCoro::Task<QImage> imageFromBase64(QString text)
{
    auto decoding = QtConcurrent::run(imageFromBase64Text, text);
    QImage image = co_await decoding;
    if (image.isNull())
        throw AppError::general();
    co_return image;
}

QCoro::Task<QImage> imageFromURL(QString text)
{
    const auto url = downloadableImageUrl(text);
    if (!url)
        throw AppError::general();
    QNetworkRequest request(*url);
    request.setTransferTimeout(std::chrono::milliseconds(requestTimeout).count());
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    auto answering = answerBody(API::session()->get(request));
    const QByteArray bytes = co_await answering;
    auto decoding = QtConcurrent::run(decodedImage, bytes);
    QImage image = co_await decoding;
    if (image.isNull())
        throw AppError::general();
    co_return image;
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
    if (text.size() % 4 != 0)
        return std::nullopt;
    const auto padding = text.endsWith("==") ? 2 : text.endsWith('=') ? 1 : 0;
    if (!std::all_of(text.cbegin(), text.cend() - padding, isBase64Character))
        return std::nullopt;
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(*result);
}

QCoro::Task<QImage> resultImage(GenerationResponse response)
{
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
