#include "KeyboardNavigation.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>

namespace
{

bool isButton(const QQuickItem* item)
{
    return item && item->inherits("QQuickAbstractButton");
}

// Moves one axis of a Flickable so that [start, end) of its content shows, `room` inside its
// edges where the content allows.
void reveal(QQuickItem* flickable, const char* position, qreal extent, const char* contentExtent, const char* origin,
    qreal start, qreal end, qreal room)
{
    const qreal current = flickable->property(position).toReal();
    const qreal total = flickable->property(contentExtent).toReal();
    const qreal first = flickable->property(origin).toReal();
    if (total <= extent)
        return;
    qreal wanted = current;
    if (end + room > current + extent)
        wanted = end + room - extent;
    if (start - room < wanted)
        wanted = start - room;
    wanted = std::clamp(wanted, first, first + total - extent);
    if (!qFuzzyCompare(wanted, current))
        flickable->setProperty(position, wanted);
}

void scrollIntoView(QQuickItem* item)
{
    for (QQuickItem* ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (!ancestor->inherits("QQuickFlickable"))
            continue;
        auto* content = ancestor->property("contentItem").value<QQuickItem*>();
        if (!content)
            continue;
        const QRectF area = item->mapRectToItem(content, item->boundingRect());
        const bool vertical = ancestor->property("flickableDirection").toInt() != 1; // 1: horizontal only
        const bool horizontal = ancestor->property("contentWidth").toReal() > ancestor->width();
        if (vertical) {
            reveal(ancestor, "contentY", ancestor->height(), "contentHeight", "originY", area.top(), area.bottom(),
                std::min(KeyboardNavigation::verticalRoom, ancestor->height() / 4));
        }
        if (horizontal) {
            reveal(ancestor, "contentX", ancestor->width(), "contentWidth", "originX", area.left(), area.right(),
                KeyboardNavigation::horizontalRoom);
        }
    }
}

} // namespace

KeyboardNavigation::KeyboardNavigation(QQuickItem* parent)
    : QQuickItem(parent)
{
}

KeyboardNavigation::~KeyboardNavigation()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void KeyboardNavigation::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}

void KeyboardNavigation::watch(QQuickWindow* window)
{
    if (m_window == window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (!window)
        return;
    window->installEventFilter(this);
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardNavigation::focusMoved);
    // The mark follows its control through slides and scrolling.
    connect(window, &QQuickWindow::afterAnimating, this, &KeyboardNavigation::updateMark);
}

bool KeyboardNavigation::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (event->type() == QEvent::KeyPress)
            m_tabbing = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
        if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && pressAsSpace(key))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        m_tabbing = false;
        break;
    default:
        break;
    }
    return QQuickItem::eventFilter(watched, event);
}

bool KeyboardNavigation::pressAsSpace(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (!m_window || modifiers != Qt::NoModifier || !isButton(m_window->activeFocusItem()))
        return false;
    QKeyEvent space(event.type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), event.isAutoRepeat());
    QCoreApplication::sendEvent(m_window, &space);
    return true;
}

void KeyboardNavigation::focusMoved()
{
    QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
    // Also a control the keyboard's focus came back to, or went to in a layer just shown.
    if (focused && (m_tabbing || focused->property("visualFocus").toBool()))
        scrollIntoView(focused);
    updateMark();
    if (m_window)
        m_window->update();
}

void KeyboardNavigation::updateMark()
{
    QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
    // Controls tell whether the keyboard gave them the focus; a click gives none to mark.
    const bool marked = focused && focused->isVisible() && focused->property("visualFocus").toBool();
    const QRectF rect = marked ? focused->mapRectToItem(this, focused->boundingRect()) : QRectF();
    if (rect != m_markedRect) {
        m_markedRect = rect;
        emit markedRectChanged();
    }
    if (marked != m_marked) {
        m_marked = marked;
        emit markedChanged();
    }
}
