#include "platform/Pasteboard.h"

#include "models/AppError.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QThreadPool>
#include <QtConcurrent>

#include <QCoroFuture>

namespace
{

// A picture file larger than this is no photo worth pasting.
constexpr qint64 pastedFileLimit = 128 * 1024 * 1024;

// What the clipboard offers, copied on the main thread so that a pool thread can decode it.
struct ClipboardContent {
    QByteArray encodedImage;
    QStringList files;
};

struct Decoded {
    std::optional<QImage> image;
    bool tooLarge = false;
};

// Pasted files are read by threads of their own: whatever a file does to a reader, the shared
// pool that encodes requests and decodes answers is never held up by it.
QThreadPool& pasteReaders()
{
    static QThreadPool* pool = [] {
        auto* readers = new QThreadPool(QCoreApplication::instance());
        readers->setMaxThreadCount(2);
        return readers;
    }();
    return *pool;
}

bool exceedsAllocationLimit(QSize size)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limit > 0 && qint64(size.width()) * size.height() * 4 > limit;
}

Decoded decodeBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (exceedsAllocationLimit(reader.size()))
        return { std::nullopt, true };
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return { std::move(image), false };
}

Decoded decode(const ClipboardContent& content)
{
    bool tooLarge = false;
    if (!content.encodedImage.isEmpty()) {
        Decoded decoded = decodeBytes(content.encodedImage);
        if (decoded.image)
            return decoded;
        tooLarge = decoded.tooLarge;
    }
    for (const QString& file : content.files) {
        const auto read = readRegularFile(file, pastedFileLimit, SymbolicLinks::follow);
        tooLarge = tooLarge || read.status == RegularFileRead::Status::tooLarge;
        if (read.status != RegularFileRead::Status::read)
            continue;
        Decoded decoded = decodeBytes(read.bytes);
        if (decoded.image)
            return decoded;
        tooLarge = tooLarge || decoded.tooLarge;
    }
    return { std::nullopt, tooLarge };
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
    QFuture<Decoded> decoding = QtConcurrent::run(&pasteReaders(), decode, std::move(content));
    Decoded decoded = co_await decoding;
    if (decoded.tooLarge && !decoded.image)
        throw AppError::custom(pastedImageTooLargeText);
    co_return std::move(decoded.image);
}
