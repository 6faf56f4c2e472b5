#include "Answers.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>

#include <array>
#include <utility>

namespace
{

// Both lookups read this table alone. A mode left out here gets an empty name from nameOf and
// cannot be chosen by name.
constexpr std::array<std::pair<AnswerMode, const char*>, 13> modeNames { {
    { AnswerMode::base64, "base64" },
    { AnswerMode::url, "url" },
    { AnswerMode::error, "error" },
    { AnswerMode::html, "html" },
    { AnswerMode::status500Url, "status500-url" },
    { AnswerMode::status500, "status500" },
    { AnswerMode::emptyObject, "empty" },
    { AnswerMode::invalidBase64, "invalid-base64" },
    { AnswerMode::notImage, "not-image" },
    { AnswerMode::fileUrl, "file-url" },
    { AnswerMode::null, "null" },
    { AnswerMode::drop, "drop" },
    { AnswerMode::redirect, "redirect" },
} };

// The buffer writes straight into bytes, so returning bytes returns whatever save wrote. A quality
// of -1 leaves the choice to Qt.
QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

} // namespace

std::optional<AnswerMode> answerModeNamed(const QString& name)
{
    for (const auto& [mode, text] : modeNames) {
        if (name == QLatin1String(text))
            return mode;
    }
    return std::nullopt;
}

QString nameOf(AnswerMode mode)
{
    for (const auto& [candidate, text] : modeNames) {
        if (candidate == mode)
            return QString::fromLatin1(text);
    }
    // Reached only for a mode that has no row in the table.
    return {};
}

QByteArray placeholderPicture(const QString& path)
{
    // Only the first six hash bytes are used: bytes 0 to 2 give the top-left colour and bytes 3 to
    // 5 the bottom-right one. The same path always gives the same picture.
    const auto hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1);
    const auto channel = [&hash](int index) { return static_cast<int>(static_cast<uchar>(hash[index])); };
    QImage image(320, 400, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Runs from 0 at the top-left corner to 255*718/720 = 254 at pixel (319, 399), so each
            // channel fades from the first colour almost to the second.
            const int mix = 255 * (x + y) / (image.width() + image.height());
            line[x] = qRgb((channel(0) * (255 - mix) + channel(3) * mix) / 255,
                (channel(1) * (255 - mix) + channel(4) * mix) / 255,
                (channel(2) * (255 - mix) + channel(5) * mix) / 255);
        }
    }
    // The test is case-sensitive, so a path ending in ".JPG" gets a PNG.
    const bool jpeg = path.endsWith(QLatin1String(".jpg")) || path.endsWith(QLatin1String(".jpeg"));
    return encoded(image, jpeg ? "JPEG" : "PNG");
}

QByteArray resultPicture(const QByteArray& uploadedImage, int maximumWidth, bool uncompressed)
{
    QImage image = QImage::fromData(uploadedImage);
    // Scaling keeps the aspect ratio. A picture already narrow enough keeps its size and is never
    // enlarged.
    if (image.width() > maximumWidth)
        image = image.scaledToWidth(maximumWidth, Qt::SmoothTransformation);
    image.invertPixels();
    // A PNG's quality 100 is zlib's level 0.
    return encoded(image, "PNG", uncompressed ? 100 : -1);
}
