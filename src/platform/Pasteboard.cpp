#include "platform/Pasteboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QtConcurrent>

#include <QCoroFuture>

namespace
{

// What the clipboard offers, copied on the main thread so that a pool thread can decode it.
struct ClipboardContent {
    QByteArray encodedImage;
    QStringList files;
};

QImage readUpright(QImageReader& reader)
{
    reader.setAutoTransform(true);
    return reader.read();
}

std::optional<QImage> decode(const ClipboardContent& content)
{
    if (!content.encodedImage.isEmpty()) {
        QBuffer buffer;
        buffer.setData(content.encodedImage);
        QImageReader reader(&buffer);
        if (QImage image = readUpright(reader); !image.isNull())
            return image;
    }
    for (const QString& file : content.files) {
        QImageReader reader(file);
        if (QImage image = readUpright(reader); !image.isNull())
            return image;
    }
    return std::nullopt;
}

// Another program's picture arrives as encoded bytes under an image type.
QByteArray encodedImage(const QMimeData& data)
{
    for (const QString& format : data.formats()) {
        if (format.startsWith(QLatin1String("image/")))
            if (QByteArray bytes = data.data(format); !bytes.isEmpty())
                return bytes;
    }
    return {};
}

QStringList localFiles(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

} // namespace

QCoro::Task<std::optional<QImage>> pasteboardImage()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        co_return std::nullopt;
    ClipboardContent content { encodedImage(*data), {} };
    if (content.encodedImage.isEmpty() && data->hasImage()) {
        // A picture copied inside this process is held decoded already.
        const auto image = qvariant_cast<QImage>(data->imageData());
        co_return image.isNull() ? std::nullopt : std::optional<QImage>(image);
    }
    if (content.encodedImage.isEmpty())
        content.files = localFiles(*data);
    if (content.encodedImage.isEmpty() && content.files.isEmpty())
        co_return std::nullopt;
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QFuture<std::optional<QImage>> decoding = QtConcurrent::run(decode, std::move(content));
    std::optional<QImage> image = co_await decoding;
    co_return image;
}
