#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A rounded outline `lineWidth` wide along the inside of the item's bounds, painted with the
// stops of a QML Gradient running from `start` to `end`. Painted once into a picture of the
// item's size, it needs neither offscreen layers nor a shader program of its own.
class GradientRing : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius MEMBER m_radius NOTIFY shapeChanged)
    Q_PROPERTY(qreal lineWidth MEMBER m_lineWidth NOTIFY shapeChanged)
    Q_PROPERTY(QPointF start MEMBER m_start NOTIFY shapeChanged)
    Q_PROPERTY(QPointF end MEMBER m_end NOTIFY shapeChanged)
    // When set, the gradient runs from corner to corner of a square as wide as the item,
    // squeezed to the item's height, instead of from `start` to `end`.
    Q_PROPERTY(bool squeezedDiagonal MEMBER m_squeezedDiagonal NOTIFY shapeChanged)
    // A QML Gradient; its orientation is not used, `start` and `end` say where it runs.
    Q_PROPERTY(QObject* gradient READ gradient WRITE setGradient NOTIFY gradientChanged)

public:
    explicit GradientRing(QQuickItem* parent = nullptr);

    QObject* gradient() const { return m_gradient; }
    void setGradient(QObject* gradient);

    void paint(QPainter* painter) override;

signals:
    void shapeChanged();
    void gradientChanged();

private:
    qreal m_radius = 0;
    qreal m_lineWidth = 1;
    QPointF m_start;
    QPointF m_end;
    bool m_squeezedDiagonal = false;
    QPointer<QObject> m_gradient;
};
