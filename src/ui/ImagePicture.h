#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Draws a decoded picture stretched over its own bounds; the view around it sizes it.
class ImagePicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(QSizeF pictureSize READ pictureSize NOTIFY imageChanged)

public:
    explicit ImagePicture(QQuickItem* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    // The picture's size in points.
    QSizeF pictureSize() const { return m_image.deviceIndependentSize(); }

    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    QImage m_image;
};
