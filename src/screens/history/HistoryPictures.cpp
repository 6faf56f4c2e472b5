#include "HistoryPictures.h"

#include "services/DocumentsFolder.h"

#include <QCoroFuture>
#include <QImageReader>
#include <QtConcurrent>

#include <algorithm>

namespace
{

// Reads only as many pixels as the box needs: the JPEG decoder scales while it decodes.
QImage decodeToCover(const QString& path, QSize pixels)
{
    QImageReader reader(path);
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty()) {
        const double scale
            = std::max(double(pixels.width()) / double(full.width()), double(pixels.height()) / double(full.height()));
        if (scale < 1)
            reader.setScaledSize(QSize(qRound(full.width() * scale), qRound(full.height() * scale)));
    }
    return reader.read();
}

qsizetype kibibytes(qsizetype bytes)
{
    return std::max<qsizetype>(1, bytes / 1024);
}

} // namespace

HistoryPictures::HistoryPictures(qsizetype cacheBytes, QObject* parent)
    : QObject(parent)
    , m_cache(kibibytes(cacheBytes))
{
    // Beside the UI thread, leaving room for the rest of the application's work.
    m_decoders.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
}

QString HistoryPictures::cacheKey(const QString& fileName, QSize pixels)
{
    return QStringLiteral("%1@%2x%3").arg(fileName).arg(pixels.width()).arg(pixels.height());
}

QImage HistoryPictures::cached(const QString& fileName, QSize pixels) const
{
    const QImage* hit = m_cache.object(cacheKey(fileName, pixels));
    return hit ? *hit : QImage();
}

QCoro::Task<QImage> HistoryPictures::picture(QString fileName, QSize pixels, std::shared_ptr<std::atomic<bool>> wanted)
{
    QImage hit = cached(fileName, pixels);
    if (!hit.isNull())
        co_return hit;
    const auto path = resultFilePath(fileName);
    if (!path || pixels.isEmpty())
        co_return QImage();
    QPointer<HistoryPictures> self(this);
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QFuture<QImage> decoding = QtConcurrent::run(&m_decoders,
        [path = *path, pixels, wanted] { return wanted->load() ? decodeToCover(path, pixels) : QImage(); });
    QImage decoded = co_await decoding;
    if (self && !decoded.isNull()) {
        self->m_cache.insert(cacheKey(fileName, pixels), new QImage(decoded), kibibytes(decoded.sizeInBytes()));
    }
    co_return decoded;
}

qsizetype HistoryPictures::cachedBytes() const
{
    return m_cache.totalCost() * 1024;
}

HistoryCellPicture::HistoryCellPicture(QObject* parent)
    : QObject(parent)
{
}

HistoryCellPicture::~HistoryCellPicture()
{
    if (m_wanted)
        m_wanted->store(false);
}

void HistoryCellPicture::setPictures(HistoryPictures* pictures)
{
    if (pictures == m_pictures)
        return;
    m_pictures = pictures;
    emit sourceChanged();
    reload();
}

void HistoryCellPicture::setFileName(const QString& fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    emit sourceChanged();
    reload();
}

void HistoryCellPicture::setPixelSize(QSize pixelSize)
{
    if (pixelSize == m_pixelSize)
        return;
    m_pixelSize = pixelSize;
    emit sourceChanged();
    reload();
}

void HistoryCellPicture::componentComplete()
{
    m_complete = true;
    reload();
}

void HistoryCellPicture::reload()
{
    if (!m_complete)
        return;
    if (m_wanted)
        m_wanted->store(false);
    m_wanted.reset();
    if (!m_pictures || m_fileName.isEmpty() || m_pixelSize.isEmpty()) {
        setImage({});
        return;
    }
    const QImage hit = m_pictures->cached(m_fileName, m_pixelSize);
    setImage(hit);
    if (!hit.isNull())
        return;
    m_wanted = std::make_shared<std::atomic<bool>>(true);
    load(QPointer<HistoryCellPicture>(this), m_pictures->picture(m_fileName, m_pixelSize, m_wanted), m_wanted);
}

QCoro::Task<> HistoryCellPicture::load(
    QPointer<HistoryCellPicture> self, QCoro::Task<QImage> decoding, std::shared_ptr<std::atomic<bool>> wanted)
{
    const QImage picture = co_await decoding;
    // A newer request or the cell's end makes this result stale.
    if (self && wanted->load())
        self->setImage(picture);
}

void HistoryCellPicture::setImage(const QImage& image)
{
    if (image.isNull() && m_image.isNull())
        return;
    m_image = image;
    emit imageChanged();
}
