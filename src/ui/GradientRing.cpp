#include "GradientRing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QQmlListReference>

#include <algorithm>

namespace
{

// The stops of a QML Gradient, read through its properties (its class is private to Qt Quick).
QGradientStops stopsOf(QObject* gradient)
{
    QGradientStops stops;
    const QQmlListReference list(gradient, "stops");
    for (qsizetype i = 0; i < list.count(); ++i) {
        const QObject* stop = list.at(i);
        stops.append({ stop->property("position").toReal(), stop->property("color").value<QColor>() });
    }
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return stops;
}

// The end of a gradient from the top-left corner that takes the values a gradient along the
// diagonal of a `width` square takes once the square is squeezed to `height`: the value at
// (x, y) is x / 2w + y / 2h.
QPointF squeezedDiagonalEnd(qreal width, qreal height)
{
    const qreal squares = width * width + height * height;
    if (squares <= 0)
        return {};
    return { 2 * width * height * height / squares, 2 * width * width * height / squares };
}

} // namespace

GradientRing::GradientRing(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &GradientRing::shapeChanged, this, &QQuickItem::update);
    connect(this, &GradientRing::gradientChanged, this, &QQuickItem::update);
}

void GradientRing::setGradient(QObject* gradient)
{
    if (m_gradient == gradient)
        return;
    if (m_gradient)
        disconnect(m_gradient, nullptr, this, nullptr);
    m_gradient = gradient;
    // A Gradient says "updated" when a stop changes.
    if (m_gradient && m_gradient->metaObject()->indexOfSignal("updated()") >= 0)
        connect(m_gradient, SIGNAL(updated()), this, SLOT(update()));
    emit gradientChanged();
}

void GradientRing::paint(QPainter* painter)
{
    if (!m_gradient || m_lineWidth <= 0)
        return;
    QLinearGradient fill = m_squeezedDiagonal ? QLinearGradient(QPointF(), squeezedDiagonalEnd(width(), height()))
                                              : QLinearGradient(m_start, m_end);
    fill.setStops(stopsOf(m_gradient));
    // The pen's middle runs half a line inside the bounds, so the line's outer edge lies on them.
    const qreal half = m_lineWidth / 2;
    const QRectF path = QRectF(0, 0, width(), height()).adjusted(half, half, -half, -half);
    const qreal radius = std::clamp(m_radius - half, 0.0, std::min(path.width(), path.height()) / 2);
    painter->setPen(QPen(QBrush(fill), m_lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(path, radius, radius);
}
