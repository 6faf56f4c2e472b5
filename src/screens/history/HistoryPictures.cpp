/*
 * Makes the history grid's cell pictures. HistoryPictures answers from its byte-bounded cache, or
 * else decodes on its own thread pool, and HistoryCellPicture asks it for a picture at its own
 * size, radius and device pixel ratio. A cell loads only once its component is complete, and after
 * that whenever a change to its file, size, radius, window or pixel ratio changes the request.
 * Each load shares an atomic flag with its cell: clearing the flag skips a decode that has not
 * started yet and drops a result that arrives late.
 */
#include "HistoryPictures.h"

#include "platform/DetachedTask.h"
#include "ui/ImageNode.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QtConcurrent>

#include <algorithm>

namespace
{

// Reads only as many pixels as the cell needs, then crops to the cell and rounds the corners.
QImage decodeCellPicture(const DataFolder& dataFolder, const QString& fileName, QSize pixels, int cornerRadius)
{
    QByteArray bytes = dataFolder.readResultFile(fileName);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    // An unreadable header gives an invalid size, and the null image returned here leaves the cell
    // without a picture.
    if (!full.isValid() || full.isEmpty())
        return {};
    // The size comes from the header, before any pixel is decoded. For example, a 4000x3000 file
    // in a 300x300 cell scales to 400x300, which covers the cell, so the crop starts at (50, 0)
    // and keeps the middle 300x300.
    const QSize covering = full.scaled(pixels, Qt::KeepAspectRatioByExpanding);
    reader.setScaledSize(covering);
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return {};
    const QRect centre(QPoint((covering.width() - pixels.width()) / 2, (covering.height() - pixels.height()) / 2),
        pixels.boundedTo(covering));
    // The transparent fill and the antialiased rounded clip leave the area outside each corner's
    // curve transparent.
    QImage cell(centre.size(), QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(cell.rect()), cornerRadius, cornerRadius);
    painter.setClipPath(corners);
    painter.drawImage(QPoint(0, 0), decoded, centre);
    return cell;
}

// Cache costs are counted in KiB with a floor of 1, so a 500-byte image still costs 1. A 300x300
// ARGB32 picture of 360000 bytes costs 351, and the default 48 MiB becomes a limit of 49152.
qsizetype kibibytes(qsizetype bytes)
{
    return std::max<qsizetype>(1, bytes / 1024);
}

} // namespace

HistoryPictures::HistoryPictures(DataFolder dataFolder, qsizetype cacheBytes, QObject* parent)
    : QObject(parent)
    , m_dataFolder(std::move(dataFolder))
    , m_cache(kibibytes(cacheBytes))
{
    // Beside the UI thread, leaving room for the rest of the application's work.
    m_decoders.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
}

QString HistoryPictures::cacheKey(const Request& request)
{
    // Size and radius are part of the key, so one file shown at two cell sizes is cached twice;
    // "a.jpg" at 300x300 with radius 24 becomes "a.jpg@300x300r24".
    return QStringLiteral("%1@%2x%3r%4")
        .arg(request.fileName)
        .arg(request.pixels.width())
        .arg(request.pixels.height())
        .arg(request.cornerRadius);
}

QImage HistoryPictures::cached(const Request& request) const
{
    const QImage* hit = m_cache.object(cacheKey(request));
    return hit ? *hit : QImage();
}

QCoro::Task<QImage> HistoryPictures::picture(Request request, std::shared_ptr<std::atomic<bool>> wanted)
{
    // A hit returns before any suspension, so the caller gets it without waiting on the pool.
    QImage hit = cached(request);
    if (!hit.isNull())
        co_return hit;
    // A missing file or an empty cell size gives a null image, and no decode is queued.
    if (!m_dataFolder.resultFilePath(request.fileName) || request.pixels.isEmpty())
        co_return QImage();
    QPointer<HistoryPictures> self(this);
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    // The decoder has its own copy of the folder: this object may be gone before it runs.
    QFuture<QImage> decoding = QtConcurrent::run(&m_decoders, [dataFolder = m_dataFolder, request, wanted] {
        // The flag is read when the pool starts the job, so a cell that went away while the job
        // waited costs no decode; a decode that is already running still finishes.
        return wanted->load() ? decodeCellPicture(dataFolder, request.fileName, request.pixels, request.cornerRadius)
                              : QImage();
    });
    QImage decoded = co_await decoding;
    // The cache is written only while this object lives, and it takes ownership of the new copy.
    // Null results are never cached, so an unreadable file is tried again on its next request.
    if (self && !decoded.isNull())
        self->m_cache.insert(cacheKey(request), new QImage(decoded), kibibytes(decoded.sizeInBytes()));
    co_return decoded;
}

qsizetype HistoryPictures::cachedBytes() const
{
    // The sum of the KiB costs times 1024, so each entry is rounded down to whole KiB and one
    // below 1 KiB counts as 1024 bytes.
    return m_cache.totalCost() * 1024;
}

HistoryCellPicture::HistoryCellPicture(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents);
}

HistoryCellPicture::~HistoryCellPicture()
{
    // Clearing the shared flag lets a queued decode skip itself and keeps a late result from being
    // shown.
    if (m_wanted)
        m_wanted->store(false);
}

void HistoryCellPicture::setPictures(HistoryPictures* pictures)
{
    if (pictures == m_pictures)
        return;
    m_pictures = pictures;
    // Forgetting the last request makes reload() go ahead even when file, size and radius are
    // unchanged, so the picture comes from the new source.
    m_loaded = {};
    emit sourceChanged();
    reload();
}

void HistoryCellPicture::setFileName(const QString& fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    // sourceChanged is the shared notify signal of pictures, fileName and cornerRadius.
    emit sourceChanged();
    reload();
}

void HistoryCellPicture::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    emit sourceChanged();
    reload();
}

void HistoryCellPicture::componentComplete()
{
    QQuickItem::componentComplete();
    // reload() ignores every call made before this point, so the properties set during creation
    // lead to a single load here.
    reload();
}

void HistoryCellPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move keeps the same device-pixel request, so only a new size reloads.
    if (newGeometry.size() != oldGeometry.size())
        reload();
}

void HistoryCellPicture::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // A new window can have another device pixel ratio, and that changes request().
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        reload();
}

HistoryPictures::Request HistoryCellPicture::request() const
{
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // A 150x150 item with radius 12 at ratio 2 asks for 300x300 pixels and radius 24; with no
    // window the ratio is taken as 1.
    return { m_fileName, (size() * scale).toSize(), qRound(m_cornerRadius * scale) };
}

void HistoryCellPicture::reload()
{
    if (!isComponentComplete())
        return;
    const auto wanted = request();
    // A trigger that leaves the request unchanged, such as a move to a window with the same ratio,
    // does nothing.
    if (wanted.fileName == m_loaded.fileName && wanted.pixels == m_loaded.pixels
        && wanted.cornerRadius == m_loaded.cornerRadius)
        return;
    m_loaded = wanted;
    // Whatever happens below, the previous load is told it is no longer wanted.
    if (m_wanted)
        m_wanted->store(false);
    m_wanted.reset();
    // With no source, no file or a zero size nothing is shown, so ready turns false.
    if (!m_pictures || wanted.fileName.isEmpty() || wanted.pixels.isEmpty()) {
        setImage({});
        return;
    }
    const QImage hit = m_pictures->cached(wanted);
    // On a miss this sets a null image, which clears the previous file's picture while the new one
    // decodes.
    setImage(hit);
    if (!hit.isNull())
        return;
    m_wanted = std::make_shared<std::atomic<bool>>(true);
    // show() gets its own copy of the flag and a QPointer, since it may resume after this cell is
    // destroyed.
    runDetached(show(QPointer<HistoryCellPicture>(this), m_pictures->picture(wanted, m_wanted), m_wanted));
}

QCoro::Task<> HistoryCellPicture::show(
    QPointer<HistoryCellPicture> self, QCoro::Task<QImage> decoding, std::shared_ptr<std::atomic<bool>> wanted)
{
    const QImage picture = co_await decoding;
    // A newer request or the cell's end makes this result stale.
    if (self && wanted->load())
        self->setImage(picture);
}

void HistoryCellPicture::setImage(const QImage& image)
{
    // Copies of one image share a cacheKey, so setting the same picture again neither repaints nor
    // signals.
    if (image.cacheKey() == m_image.cacheKey())
        return;
    const bool wasReady = ready();
    m_image = image;
    // This flag tells the next paint-node update that the texture must be replaced.
    m_imageChanged = true;
    update();
    // readyChanged fires only when the image turns from null to non-null or back.
    if (ready() != wasReady)
        emit readyChanged();
}

QSGNode* HistoryCellPicture::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    return updateImageNode(node, *this, m_image, m_imageChanged);
}
