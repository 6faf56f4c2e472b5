#pragma once

#include "services/DataFolder.h"

#include <QCache>
#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSize>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

// The pictures of the history grid's cells. Each result is decoded off the UI thread at the
// size of its cell (the JPEG decoder scales while it decodes), cropped to the cell and given
// its rounded corners there, so the UI thread only hands a small finished texture on. Recent
// pictures stay in a cache bounded by bytes.
class HistoryPictures : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the history view model")

public:
    static constexpr qsizetype defaultCacheBytes = 48 * 1024 * 1024;

    // A cell's picture: `pixels` in device pixels, corners of `cornerRadius` device pixels.
    struct Request {
        QString fileName;
        QSize pixels;
        int cornerRadius = 0;
    };

    // The pictures of the results in `dataFolder`.
    explicit HistoryPictures(
        DataFolder dataFolder, qsizetype cacheBytes = defaultCacheBytes, QObject* parent = nullptr);

    // The cached picture, or a null image.
    QImage cached(const Request& request) const;
    // The picture from the cache, else decoded. A null image when the file is missing or
    // undecodable, or when `wanted` turned false before the decoding began (the cell went
    // away while it waited).
    QCoro::Task<QImage> picture(Request request, std::shared_ptr<std::atomic<bool>> wanted);

    qsizetype cachedBytes() const;

private:
    static QString cacheKey(const Request& request);

    const DataFolder m_dataFolder;
    mutable QCache<QString, QImage> m_cache;
    QThreadPool m_decoders;
};

// One cell's picture, drawn over the item's bounds with rounded corners once it is ready;
// `ready` stays false (the cell keeps its placeholder) when the result cannot be read.
class HistoryCellPicture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HistoryPictures* pictures READ pictures WRITE setPictures NOTIFY sourceChanged)
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY sourceChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY sourceChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit HistoryCellPicture(QQuickItem* parent = nullptr);
    ~HistoryCellPicture() override;

    HistoryPictures* pictures() const { return m_pictures; }
    void setPictures(HistoryPictures* pictures);
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    bool ready() const { return !m_image.isNull(); }

signals:
    void sourceChanged();
    void readyChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    HistoryPictures::Request request() const;
    void reload();
    void setImage(const QImage& image);
    static QCoro::Task<> show(
        QPointer<HistoryCellPicture> self, QCoro::Task<QImage> decoding, std::shared_ptr<std::atomic<bool>> wanted);

    QPointer<HistoryPictures> m_pictures;
    QString m_fileName;
    qreal m_cornerRadius = 0;
    HistoryPictures::Request m_loaded;
    QImage m_image;
    bool m_imageChanged = false;
    // Shared with the running load: false once this cell no longer wants its picture.
    std::shared_ptr<std::atomic<bool>> m_wanted;
};
