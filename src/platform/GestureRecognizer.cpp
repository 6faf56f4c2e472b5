/*
 * A gesture recognizer that lets a gesture begin only when it is enabled and its delegate agrees,
 * and a strip along the left edge that turns presses there into pan updates. Mouse and touch input
 * both feed begin, move and end. These track the starting and latest scene x and a velocity, and
 * pass distances to the EdgePanTarget. A pan starts only when the recognizer still exists and
 * shouldBegin agrees; otherwise the press is ignored and reaches the items below.
 */
#include "platform/GestureRecognizer.h"

#include <QMouseEvent>
#include <QTouchEvent>

GestureRecognizer::GestureRecognizer(Kind kind, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
{
}

GestureRecognizer::Kind GestureRecognizer::kind() const
{
    return m_kind;
}

bool GestureRecognizer::isEnabled() const
{
    return m_enabled;
}

void GestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

QObject* GestureRecognizer::delegate() const
{
    return m_delegate;
}

void GestureRecognizer::setDelegate(QObject* delegate)
{
    m_delegate = delegate;
}

bool GestureRecognizer::shouldBegin()
{
    if (!m_enabled)
        return false;
    // A delegate that does not implement the interface casts to null and is treated like no
    // delegate, so the recognizer begins.
    auto* decider = qobject_cast<GestureRecognizerDelegate*>(m_delegate.data());
    return !decider || decider->gestureRecognizerShouldBegin(this);
}

EdgePanArea::EdgePanArea(GestureRecognizer* recognizer, EdgePanTarget* target, QQuickItem* parent)
    : QQuickItem(parent)
    , m_recognizer(recognizer)
    , m_target(target)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setWidth(edgeWidth);
    // A high z puts the strip above its siblings so it receives the press first.
    setZ(1000);
    // The strip spans its parent's full height and follows later changes to it.
    auto followHeight = [this] { setHeight(parentItem() ? parentItem()->height() : 0); };
    followHeight();
    connect(parent, &QQuickItem::heightChanged, this, followHeight);
}

bool EdgePanArea::begin(qreal sceneX, quint64 timestamp)
{
    if (!m_recognizer || !m_recognizer->shouldBegin())
        return false;
    m_active = true;
    m_startX = sceneX;
    m_lastX = sceneX;
    m_lastTime = timestamp;
    m_velocity = 0;
    m_target->edgePanBegan();
    return true;
}

void EdgePanArea::move(qreal sceneX, quint64 timestamp)
{
    if (!m_active)
        return;
    // Velocity is in pixels per second from millisecond timestamps: moving 30 px in 10 ms gives
    // 3000. An equal or older timestamp keeps the previous velocity and avoids dividing by zero.
    if (timestamp > m_lastTime)
        m_velocity = (sceneX - m_lastX) * 1000.0 / qreal(timestamp - m_lastTime);
    m_lastX = sceneX;
    m_lastTime = timestamp;
    m_target->edgePanMoved(sceneX - m_startX);
}

void EdgePanArea::end(qreal sceneX, quint64 timestamp)
{
    if (!m_active)
        return;
    // The release position counts as a last move, so the ended distance and velocity include it.
    move(sceneX, timestamp);
    m_active = false;
    m_target->edgePanEnded(sceneX - m_startX, m_velocity);
}

void EdgePanArea::mousePressEvent(QMouseEvent* event)
{
    if (begin(event->scenePosition().x(), event->timestamp()))
        event->accept();
    else
        event->ignore();
}

void EdgePanArea::mouseMoveEvent(QMouseEvent* event)
{
    move(event->scenePosition().x(), event->timestamp());
}

void EdgePanArea::mouseReleaseEvent(QMouseEvent* event)
{
    end(event->scenePosition().x(), event->timestamp());
}

void EdgePanArea::mouseUngrabEvent()
{
    // Ending at the last known position and time makes the move add nothing and keeps the
    // velocity.
    end(m_lastX, m_lastTime);
}

void EdgePanArea::touchEvent(QTouchEvent* event)
{
    if (event->points().isEmpty()) {
        event->ignore();
        return;
    }
    // Only the first touch point drives the pan; further fingers are not followed.
    const auto& point = event->points().first();
    const qreal x = point.scenePosition().x();
    switch (event->type()) {
    case QEvent::TouchBegin:
        if (begin(x, event->timestamp()))
            event->accept();
        else
            event->ignore();
        break;
    case QEvent::TouchUpdate:
        move(x, event->timestamp());
        break;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        end(x, event->timestamp());
        break;
    default:
        event->ignore();
    }
}
