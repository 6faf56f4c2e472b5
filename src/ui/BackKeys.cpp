/*
 * Catches back keys for the screen an item lies in. On entering a window the item finds its
 * nearest focus-scope ancestor and becomes that ancestor's event filter, moving the filter when
 * the ancestor changes.
 */
#include "BackKeys.h"

#include <QKeyEvent>

namespace
{

bool goesBack(const QKeyEvent& key)
{
    // The keypad flag is masked off, so Escape or Left pressed on the keypad still counts.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
        || (key.key() == Qt::Key_Left && modifiers == Qt::AltModifier);
}

} // namespace

BackKeys::BackKeys(QQuickItem* parent)
    : QQuickItem(parent)
{
}

BackKeys::~BackKeys()
{
    if (m_screen)
        m_screen->removeEventFilter(this);
}

void BackKeys::itemChange(ItemChange change, const ItemChangeData& data)
{
    // Once in a window, the item's whole chain of parents is in place.
    if (change == ItemSceneChange)
        watchScreen();
    QQuickItem::itemChange(change, data);
}

void BackKeys::watchScreen()
{
    QQuickItem* screen = parentItem();
    while (screen && !screen->isFocusScope())
        screen = screen->parentItem();
    // Same scope as before, so the filter is already installed.
    if (screen == m_screen)
        return;
    if (m_screen)
        m_screen->removeEventFilter(this);
    m_screen = screen;
    if (screen)
        screen->installEventFilter(this);
}

bool BackKeys::eventFilter(QObject* watched, QEvent* event)
{
    // The cast is valid only after the KeyPress check; returning true consumes the key.
    if (event->type() == QEvent::KeyPress && isEnabled() && isVisible()
        && goesBack(static_cast<const QKeyEvent&>(*event))) {
        emit activated();
        return true;
    }
    return QQuickItem::eventFilter(watched, event);
}
