#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

class GestureRecognizer;

// Decides whether a recognizer may begin.
class GestureRecognizerDelegate
{
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) = 0;
};
Q_DECLARE_INTERFACE(GestureRecognizerDelegate, "Quendra.GestureRecognizerDelegate")

class GestureRecognizer : public QObject
{
    Q_OBJECT
public:
    enum class Kind { screenEdgePan, other };

    explicit GestureRecognizer(Kind kind, QObject* parent = nullptr);

    Kind kind() const;
    bool isEnabled() const;
    void setEnabled(bool enabled);
    // The delegate is held weakly; it must implement GestureRecognizerDelegate.
    QObject* delegate() const;
    void setDelegate(QObject* delegate);

    // Enabled, and the delegate (when there is one) agrees.
    bool shouldBegin();

private:
    Kind m_kind;
    bool m_enabled = true;
    QPointer<QObject> m_delegate;
};

// Receives the moves of an edge pan.
class EdgePanTarget
{
public:
    virtual ~EdgePanTarget() = default;
    virtual void edgePanBegan() = 0;
    virtual void edgePanMoved(qreal distance) = 0;
    virtual void edgePanEnded(qreal distance, qreal velocity) = 0;
};

// A strip along the left edge of its parent that turns a press-and-drag starting there into
// an edge pan, when its recognizer may begin; other presses pass through.
class EdgePanArea : public QQuickItem
{
    Q_OBJECT
public:
    static constexpr qreal edgeWidth = 20;

    EdgePanArea(GestureRecognizer* recognizer, EdgePanTarget* target, QQuickItem* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent* event) override;

private:
    bool begin(qreal sceneX, quint64 timestamp);
    void move(qreal sceneX, quint64 timestamp);
    void end(qreal sceneX, quint64 timestamp);

    QPointer<GestureRecognizer> m_recognizer;
    EdgePanTarget* m_target;
    bool m_active = false;
    qreal m_startX = 0;
    qreal m_lastX = 0;
    quint64 m_lastTime = 0;
    qreal m_velocity = 0;
};
