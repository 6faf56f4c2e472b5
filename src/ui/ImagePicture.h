#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// Draws a decoded picture stretched over its own bounds; the view around it sizes it. The
// picture is scaled to the size it is shown at off the UI thread and handed to the renderer as
// a texture, so a 12-megapixel result costs the UI thread nothing while it is on screen.
class ImagePicture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(QSizeF pictureSize READ pictureSize NOTIFY imageChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit ImagePicture(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    // The picture's size in points.
    QSizeF pictureSize() const { return m_image.deviceIndependentSize(); }
    // Whether the scaled picture is drawn.
    bool ready() const { return !m_shown.isNull(); }

signals:
    void imageChanged();
    void readyChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    QSize wantedPixels() const;
    void rescaleIfNeeded();
    void show(const QImage& scaled);
    static QCoro::Task<> scale(QPointer<ImagePicture> self, QImage image, QSize pixels, quint64 generation);

    QImage m_image;
    // The picture as drawn: `m_image` scaled to at least the shown size.
    QImage m_shown;
    QSize m_scalingTo;
    quint64 m_generation = 0;
    bool m_textureChanged = false;
};
