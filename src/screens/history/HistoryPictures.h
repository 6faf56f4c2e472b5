#pragma once

#include <QCache>
#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSize>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

// The pictures of the history grid's cells: each result decoded off the UI thread at the
// size of its cell, and the recent ones kept in a cache bounded by bytes.
class HistoryPictures : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the history view model")

public:
    static constexpr qsizetype defaultCacheBytes = 96 * 1024 * 1024;

    explicit HistoryPictures(qsizetype cacheBytes = defaultCacheBytes, QObject* parent = nullptr);

    // The cached picture of the result for a box of `pixels`, or a null image.
    QImage cached(const QString& fileName, QSize pixels) const;
    // The picture from the cache, else decoded so that it just covers `pixels`. A null image
    // when the file is missing or undecodable, or when `wanted` turned false before the
    // decoding began (the cell went away).
    QCoro::Task<QImage> picture(QString fileName, QSize pixels, std::shared_ptr<std::atomic<bool>> wanted);

    qsizetype cachedBytes() const;

private:
    static QString cacheKey(const QString& fileName, QSize pixels);

    mutable QCache<QString, QImage> m_cache;
    QThreadPool m_decoders;
};

// The picture of one cell, for QML: set `pictures`, `fileName` and `pixelSize`; `image`
// follows once it is decoded (at once when cached) and stays null when it cannot be read.
class HistoryCellPicture : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(HistoryPictures* pictures READ pictures WRITE setPictures NOTIFY sourceChanged)
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY sourceChanged)
    Q_PROPERTY(QSize pixelSize READ pixelSize WRITE setPixelSize NOTIFY sourceChanged)
    Q_PROPERTY(QImage image READ image NOTIFY imageChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY imageChanged)

public:
    explicit HistoryCellPicture(QObject* parent = nullptr);
    ~HistoryCellPicture() override;

    HistoryPictures* pictures() const { return m_pictures; }
    void setPictures(HistoryPictures* pictures);
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName);
    QSize pixelSize() const { return m_pixelSize; }
    void setPixelSize(QSize pixelSize);
    QImage image() const { return m_image; }
    bool ready() const { return !m_image.isNull(); }

    void classBegin() override { }
    void componentComplete() override;

signals:
    void sourceChanged();
    void imageChanged();

private:
    void reload();
    void setImage(const QImage& image);
    static QCoro::Task<> load(
        QPointer<HistoryCellPicture> self, QCoro::Task<QImage> decoding, std::shared_ptr<std::atomic<bool>> wanted);

    QPointer<HistoryPictures> m_pictures;
    QString m_fileName;
    QSize m_pixelSize;
    QImage m_image;
    bool m_complete = false;
    // Shared with the running load: false once this cell no longer wants its picture.
    std::shared_ptr<std::atomic<bool>> m_wanted;
};
