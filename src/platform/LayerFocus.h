#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickWindow;

// The keyboard follows the window's top-most layer. Layers are the views of view controllers
// laid on the window's content (the root's view, presented views above it); views are focus
// scopes, so a covered layer keeps its focused control for when it is uncovered. A layer that
// comes on top takes the focus: its first control, unless it already holds one. When the focus
// would rest outside the top-most layer or nowhere (a layer left, a popup closed), the layer
// gets it back. Tab and Shift+Tab cycle inside it. Popups of Qt Quick Controls (alerts, Qt's
// own file dialog) keep the focus they take. A leaving layer is disabled, which takes it out
// at once.
class LayerFocus : public QObject
{
    Q_OBJECT
public:
    // Follows the window's layers; it must go before the window does.
    LayerFocus(QQuickWindow* window, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QQuickItem* topLayer() const;
    void layersChanged();
    void focusMoved();
    // Gives the layer the focus it holds; a new layer's first control takes it when it holds none.
    void enter(QQuickItem* layer);
    // Moves the focus to the next control inside the top-most layer where Qt's own order
    // would leave it; false when that order stays inside.
    bool tabWithinTopLayer(bool forward);
    // Keyboard users see where the focus went; after a click or a touch it moves unmarked.
    Qt::FocusReason reason() const;

    QQuickWindow* m_window;
    QPointer<QQuickItem> m_topLayer;
    QList<QPointer<QQuickItem>> m_entered;
    bool m_keyboardInput = false;
};
