#include "services/GenerationAnswer.h"

#include "models/AppError.h"
#include "services/API.h"
#include "services/NetworkTransfer.h"

#include <QNetworkRequest>
#include <QUrl>
#include <QtConcurrent>

#include <QCoroFuture>

#include <algorithm>

namespace {

bool isBase64Character(char character)
{
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')
        || (character >= '0' && character <= '9') || character == '+' || character == '/';
}

QCoro::Task<QImage> decodedImage(QByteArray bytes)
{
    const QImage image = co_await QtConcurrent::run([bytes] { return QImage::fromData(bytes); });
    if (image.isNull())
        throw AppError::general();
    co_return image;
}

QCoro::Task<QImage> imageFromBase64(QString text)
{
    // Anything outside ASCII becomes bytes that are not in the alphabet.
    auto bytes = co_await QtConcurrent::run([text] { return decodedBase64(text.toUtf8()); });
    if (!bytes)
        throw AppError::general();
    co_return co_await decodedImage(std::move(*bytes));
}

QCoro::Task<QImage> imageFromURL(QString text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only web resources: an answer must not make the application read local files.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw AppError::general();
    QNetworkRequest request(url);
    request.setTransferTimeout(std::chrono::milliseconds(requestTimeout).count());
    const QByteArray bytes = co_await answerBody(API::session().get(request));
    co_return co_await decodedImage(bytes);
}

} // namespace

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
    if (response.base64)
        co_return co_await imageFromBase64(*response.base64);
    if (response.url)
        co_return co_await imageFromURL(*response.url);
    throw AppError::general();
}
