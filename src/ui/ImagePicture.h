#pragma once

#include "models/EncodedImage.h"

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// Draws a picture stretched over its own bounds; the view around it sizes it. The picture, a
// decoded `image` or an `encodedImage`, is scaled (or decoded) to the size it is shown at off
// the UI thread and handed to the renderer as a texture, so a 12-megapixel result costs the UI
// thread nothing while it is on screen. Once the texture is made the scaled pixels are let go:
// the texture is their only copy.
class ImagePicture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(EncodedImage encodedImage READ encodedImage WRITE setEncodedImage NOTIFY imageChanged)
    Q_PROPERTY(QSizeF pictureSize READ pictureSize NOTIFY imageChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit ImagePicture(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    EncodedImage encodedImage() const { return m_encoded; }
    void setEncodedImage(const EncodedImage& image);
    // The picture's size in points.
    QSizeF pictureSize() const;
    // Whether the scaled picture is drawn.
    bool ready() const { return !m_shownSize.isEmpty(); }

signals:
    void imageChanged();
    void readyChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    void pictureChanged();
    // The picture's own size in pixels.
    QSize pixelSize() const;
    QSize wantedPixels() const;
    void rescaleIfNeeded();
    void show(const QImage& scaled);
    // After the texture went with the pixels it was made from: the picture is made again.
    void scaleAgain();
    static QCoro::Task<> scale(
        QPointer<ImagePicture> self, QImage image, EncodedImage encoded, QSize pixels, quint64 generation);

    QImage m_image;
    EncodedImage m_encoded;
    // The scaled picture until the renderer has made its texture.
    QImage m_pending;
    QSize m_shownSize;
    QSize m_scalingTo;
    quint64 m_generation = 0;
    bool m_textureChanged = false;
};
