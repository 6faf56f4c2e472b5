/*
 * Makes keyboard use of a Qt Quick window behave as on the desktop. The item installs itself as an
 * event filter on whichever window it lands in. Key presses record whether focus is moving by Tab,
 * and Return or Enter on a focused button is resent as Space. Each focus change scrolls the
 * focused control, or the nearest item around it that asks to be shown whole, into view in every
 * Flickable above it. Then the marked rectangle is recomputed, and again after every animation
 * step. Views set their options through attached objects, which are found by walking up the parent
 * items.
 */
#include "KeyboardNavigation.h"

#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <algorithm>

namespace
{

// inherits() compares class names along the meta-object chain, so subclasses of the abstract
// button count as well.
bool isButton(const QQuickItem* item)
{
    return item && item->inherits("QQuickAbstractButton");
}

// The properties of one axis of a Flickable.
struct Axis {
    // Each field is the name of a Flickable property, read and written through QObject's property
    // system, so one reveal() serves both axes.
    const char* position;
    const char* contentExtent;
    const char* origin;
    const char* startMargin;
    const char* endMargin;
};

constexpr Axis verticalAxis { "contentY", "contentHeight", "originY", "topMargin", "bottomMargin" };
constexpr Axis horizontalAxis { "contentX", "contentWidth", "originX", "leftMargin", "rightMargin" };

qreal realProperty(const QQuickItem* item, const char* name)
{
    // A property the item lacks gives an invalid QVariant, which toReal turns into 0.
    return item->property(name).toReal();
}

// Moves one axis of a Flickable so that [start, end) of its content shows in the part of its
// `extent` past the first `covered` points, `room` inside that part's edges where the content
// allows.
void reveal(QQuickItem* flickable, const Axis& axis, qreal extent, qreal covered, qreal start, qreal end, qreal room)
{
    const qreal current = realProperty(flickable, axis.position);
    const qreal origin = realProperty(flickable, axis.origin);
    // The scroll range runs from first, where the start margin shows fully, to last, where the
    // content's end plus its end margin meets the far edge of the view.
    const qreal first = origin - realProperty(flickable, axis.startMargin);
    const qreal last
        = origin + realProperty(flickable, axis.contentExtent) + realProperty(flickable, axis.endMargin) - extent;
    // Content that fits in the view cannot scroll, so nothing moves.
    if (last <= first)
        return;
    qreal wanted = current;
    // The end is brought in first and the start second, so when both cannot fit the start wins.
    // Example: extent 600, covered 80, room 100, current 0, item at 700 to 740: 840 > 600 gives
    // 240; 600 is not below 320, so 240 stays.
    if (end + room > current + extent)
        wanted = end + room - extent;
    if (start - room < wanted + covered)
        wanted = start - room - covered;
    // Near either end of the range the clamp wins, so the room is not kept there.
    wanted = std::clamp(wanted, first, last);
    if (!qFuzzyCompare(wanted, current))
        flickable->setProperty(axis.position, wanted);
}

const KeyboardNavigationAttached* attachedTo(const QQuickItem* item)
{
    // Passing false creates nothing, so items that never set an attached property give null.
    return qobject_cast<const KeyboardNavigationAttached*>(
        qmlAttachedPropertiesObject<KeyboardNavigation>(item, false));
}

// The nearest item around `control` that asks to be shown whole, or the control itself.
QQuickItem* revealedFor(QQuickItem* control)
{
    // The walk starts at the control itself, so the nearest item that asks to be shown whole is
    // chosen.
    for (QQuickItem* item = control; item; item = item->parentItem()) {
        const auto* attached = attachedTo(item);
        if (attached && attached->revealWhole())
            return item;
    }
    return control;
}

void scrollIntoView(QQuickItem* item)
{
    // Every Flickable ancestor is scrolled, innermost first. Each mapping below is taken after the
    // inner views have moved.
    for (QQuickItem* ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (!ancestor->inherits("QQuickFlickable"))
            continue;
        auto* content = ancestor->property("contentItem").value<QQuickItem*>();
        if (!content)
            continue;
        // The item's rect in content coordinates, the same space as contentX and contentY.
        const QRectF area = item->mapRectToItem(content, item->boundingRect());
        const bool vertical = ancestor->property("flickableDirection").toInt() != 1; // 1: horizontal only
        // Horizontal reveal depends only on the content being wider than the view, not on the
        // direction flag.
        const bool horizontal = ancestor->property("contentWidth").toReal() > ancestor->width();
        if (vertical) {
            const auto* attached = attachedTo(ancestor);
            const qreal covered = attached ? attached->coveredTop() : 0;
            reveal(ancestor, verticalAxis, ancestor->height(), covered, area.top(), area.bottom(),
                std::min(KeyboardNavigation::verticalRoom, (ancestor->height() - covered) / 4));
        }
        if (horizontal) {
            reveal(ancestor, horizontalAxis, ancestor->width(), 0, area.left(), area.right(),
                KeyboardNavigation::horizontalRoom);
        }
    }
}

// Tab follows the order of an item's children: the delegates of the views around `focused`
// that ask for it are put in the order of their `index` before Tab moves on.
void putDelegatesInModelOrder(QQuickItem* focused)
{
    for (QQuickItem* view = focused; view; view = view->parentItem()) {
        const auto* attached = attachedTo(view);
        auto* content
            = attached && attached->tabsInModelOrder() ? view->property("contentItem").value<QQuickItem*>() : nullptr;
        if (!content)
            continue;
        QList<QQuickItem*> delegates;
        for (QQuickItem* child : content->childItems()) {
            // Only children with an index property count as delegates; the others keep their place
            // in the stacking order.
            if (child->property("index").isValid())
                delegates.append(child);
        }
        // A stable sort keeps delegates that share an index in their current order.
        std::stable_sort(delegates.begin(), delegates.end(), [](const QQuickItem* left, const QQuickItem* right) {
            return left->property("index").toInt() < right->property("index").toInt();
        });
        // Chaining stackAfter makes the child order, which Tab follows, match the index order.
        for (qsizetype place = 1; place < delegates.size(); ++place)
            delegates[place]->stackAfter(delegates[place - 1]);
    }
}

} // namespace

void KeyboardNavigationAttached::setRevealWhole(bool revealWhole)
{
    if (m_revealWhole == revealWhole)
        return;
    m_revealWhole = revealWhole;
    emit revealWholeChanged();
}

void KeyboardNavigationAttached::setCoveredTop(qreal coveredTop)
{
    if (qFuzzyCompare(m_coveredTop, coveredTop))
        return;
    m_coveredTop = coveredTop;
    emit coveredTopChanged();
}

void KeyboardNavigationAttached::setTabsInModelOrder(bool tabsInModelOrder)
{
    if (m_tabsInModelOrder == tabsInModelOrder)
        return;
    m_tabsInModelOrder = tabsInModelOrder;
    emit tabsInModelOrderChanged();
}

KeyboardNavigationAttached* KeyboardNavigation::qmlAttachedProperties(QObject* object)
{
    // The attached object is parented to the object it is attached to, so it goes away with it.
    return new KeyboardNavigationAttached(object);
}

KeyboardNavigation::KeyboardNavigation(QQuickItem* parent)
    : QQuickItem(parent)
{
}

KeyboardNavigation::~KeyboardNavigation()
{
    // The QPointer is null if the window was destroyed first.
    if (m_window)
        m_window->removeEventFilter(this);
}

void KeyboardNavigation::itemChange(ItemChange change, const ItemChangeData& data)
{
    // data.window is null when the item leaves its window, and watch then drops the old filter.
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
        // Drops both connections made to the old window below.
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
        if (event->type() == QEvent::KeyPress) {
            // Any other key press clears the flag, so only a focus change caused by the latest
            // press of Tab or Backtab counts as tabbing.
            m_tabbing = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
            if (m_tabbing && m_window)
                putDelegatesInModelOrder(m_window->activeFocusItem());
        }
        // Presses and releases are both rewritten, so the button sees a whole Space click.
        // Returning true swallows the original key.
        if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && pressAsSpace(key))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        // Pointer input ends tabbing, so focus given by a click is not scrolled by the Tab rule.
        m_tabbing = false;
        break;
    default:
        break;
    }
    return QQuickItem::eventFilter(watched, event);
}

bool KeyboardNavigation::pressAsSpace(const QKeyEvent& event)
{
    // Keypad Enter carries the keypad modifier, and clearing it lets that key count as unmodified.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (!m_window || modifiers != Qt::NoModifier || !isButton(m_window->activeFocusItem()))
        return false;
    // Keeps the original's event type and auto-repeat flag, so a held Enter repeats as a held
    // Space.
    QKeyEvent space(event.type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), event.isAutoRepeat());
    QCoreApplication::sendEvent(m_window, &space);
    return true;
}

void KeyboardNavigation::focusMoved()
{
    QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
    // Also a control the keyboard's focus came back to, or went to in a layer just shown.
    if (focused && (m_tabbing || focused->property("visualFocus").toBool()))
        scrollIntoView(revealedFor(focused));
    updateMark();
    // Asks for a frame, after which afterAnimating calls updateMark again.
    if (m_window)
        m_window->update();
}

void KeyboardNavigation::updateMark()
{
    QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
    // Controls tell whether the keyboard gave them the focus; a click gives none to mark.
    const bool marked = focused && focused->isVisible() && focused->property("visualFocus").toBool();
    const QRectF rect = marked ? focused->mapRectToItem(this, focused->boundingRect()) : QRectF();
    // Signals fire only on change, because this runs on every animated frame.
    if (rect != m_markedRect) {
        m_markedRect = rect;
        emit markedRectChanged();
    }
    if (marked != m_marked) {
        m_marked = marked;
        emit markedChanged();
    }
}
