/*
 * Keeps keyboard focus inside the top layer of a Qt Quick window, a layer being a visible, enabled
 * focus scope among the content item's children. Changes to the layers, which are handled queued,
 * and every focus move pull the focus back into the top layer when it is elsewhere. The event
 * filter keeps Tab and Backtab cycling within that layer and notes whether the last input came
 * from the keyboard or a pointer, which decides the focus reason used.
 */
#include "platform/LayerFocus.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace
{

bool contains(const QQuickItem* layer, const QQuickItem* item)
{
    return item == layer || layer->isAncestorOf(item);
}

// Qt Quick Controls' popups lie in the window's overlay and move the focus themselves.
bool isInPopup(const QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickOverlay"))
            return true;
    }
    return false;
}

// A view (or the window's content) that holds the focus without a control in it.
bool isBareScope(const QQuickItem* item)
{
    return item->isFocusScope() && !item->activeFocusOnTab();
}

QQuickItem* firstControl(QQuickItem* scope)
{
    QQuickItem* next = scope->nextItemInFocusChain(true);
    // Null when the chain's next item lies outside the scope or is the scope itself.
    return next && next != scope && scope->isAncestorOf(next) ? next : nullptr;
}

} // namespace

LayerFocus::LayerFocus(QQuickWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
    window->installEventFilter(this);
    // Queued: a layer joins the window only after its parent has told of it.
    connect(
        window->contentItem(), &QQuickItem::childrenChanged, this, &LayerFocus::layersChanged, Qt::QueuedConnection);
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &LayerFocus::focusMoved);
    layersChanged();
}

QQuickItem* LayerFocus::topLayer() const
{
    QQuickItem* top = nullptr;
    for (QQuickItem* item : m_window->contentItem()->childItems()) {
        // With >= on z, equal z goes to the later child: of two layers at z 0, the second is the
        // top.
        if (item->isFocusScope() && item->isVisible() && item->isEnabled() && (!top || item->z() >= top->z()))
            top = item;
    }
    return top;
}

void LayerFocus::layersChanged()
{
    QQuickItem* top = topLayer();
    // Focus moves only when a different layer comes to the top; m_topLayer follows even when no
    // layer is left.
    if (top && top != m_topLayer)
        enter(top);
    m_topLayer = top;
}

void LayerFocus::focusMoved()
{
    QQuickItem* focused = m_window->activeFocusItem();
    QQuickItem* top = topLayer();
    // No focus at all, or focus outside the top layer, is pulled back into it.
    if (top && (!focused || !contains(top, focused)))
        enter(top);
}

void LayerFocus::enter(QQuickItem* layer)
{
    QQuickItem* focused = m_window->activeFocusItem();
    // Popups move the focus themselves, so they are left alone.
    if (focused && isInPopup(focused))
        return;
    m_entered.removeAll(nullptr);
    // Only on a layer's first entry does focus go on to its first control; on a later entry
    // forceActiveFocus() restores the focus the scope last held.
    const bool isNew = !m_entered.contains(layer);
    if (isNew)
        m_entered.append(layer);
    layer->forceActiveFocus(reason());
    focused = m_window->activeFocusItem();
    if (!isNew || !focused || !contains(layer, focused) || !isBareScope(focused))
        return;
    if (QQuickItem* first = firstControl(focused))
        first->forceActiveFocus(reason());
}

bool LayerFocus::tabWithinTopLayer(bool forward)
{
    QQuickItem* focused = m_window->activeFocusItem();
    QQuickItem* top = topLayer();
    // false lets the window handle the Tab key as usual.
    if (!focused || !top || isInPopup(focused) || !contains(top, focused))
        return false;
    QQuickItem* next = focused->nextItemInFocusChain(forward);
    // When the next item is already inside the top layer, the usual handling is enough.
    if (!next || contains(top, next))
        return false;
    // The chain runs through the whole window and comes round again: the first item of the
    // layer met on the way is the next one inside it.
    for (QQuickItem* start = next; next && next != focused;) {
        // The layer itself is skipped; only items inside it take the focus.
        if (next != top && top->isAncestorOf(next)) {
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
        next = next->nextItemInFocusChain(forward);
        // Stops a chain that comes round again without passing the focused item.
        if (next == start)
            break;
    }
    // The key is consumed even when no item inside the layer was found.
    return true;
}

bool LayerFocus::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        m_keyboardInput = true;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
        // Ctrl or Alt with Tab is left alone; Shift+Tab or Backtab moves backward.
        if (tab && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && tabWithinTopLayer(key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier)))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        m_keyboardInput = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

Qt::FocusReason LayerFocus::reason() const
{
    // Keyboard input last gives the Tab reason, any pointer input the Other reason.
    return m_keyboardInput ? Qt::TabFocusReason : Qt::OtherFocusReason;
}
