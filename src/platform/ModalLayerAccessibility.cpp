#include "platform/ModalLayerAccessibility.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace
{

// Whether the node is, or lies in, a shown modal layer: a layer's first node may be an item
// inside the layer's own item.
bool isInShownModalLayer(const QAccessibleInterface* child)
{
    for (auto* item = qobject_cast<const QQuickItem*>(child ? child->object() : nullptr); item;
         item = item->parentItem()) {
        if (item->property("modalLayer").toBool())
            return item->isVisible();
    }
    return false;
}

// Qt Quick's own interface of a window, whose children start at the topmost modal layer.
class ModalAwareWindowInterface : public QAccessibleInterface
{
public:
    ModalAwareWindowInterface(QQuickWindow* window, QAccessibleInterface* quickInterface)
        : m_window(window)
        , m_quick(quickInterface)
        , m_quickId(QAccessible::uniqueId(quickInterface))
    {
    }

    // Qt Quick's interface lives in the accessibility cache as well; it goes with this one.
    ~ModalAwareWindowInterface() override
    {
        if (QAccessible::accessibleInterface(m_quickId) == m_quick)
            QAccessible::deleteAccessibleInterface(m_quickId);
    }

    int childCount() const override { return m_quick->childCount() - firstReachable(); }
    QAccessibleInterface* child(int index) const override
    {
        return index < 0 ? nullptr : m_quick->child(firstReachable() + index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int index = m_quick->indexOfChild(child) - firstReachable();
        return index < 0 ? -1 : index;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* found = m_quick->childAt(x, y);
        return found && indexOfChild(found) >= 0 ? found : nullptr;
    }

    bool isValid() const override { return m_window && m_quick->isValid(); }
    QObject* object() const override { return m_window; }
    QWindow* window() const override { return m_window; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return m_quick->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return m_quick->focusChild(); }
    QAccessibleInterface* parent() const override { return m_quick->parent(); }
    QString text(QAccessible::Text kind) const override { return m_quick->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override { m_quick->setText(kind, text); }
    QRect rect() const override { return m_quick->rect(); }
    QAccessible::Role role() const override { return m_quick->role(); }
    QAccessible::State state() const override { return m_quick->state(); }
    void* interface_cast(QAccessible::InterfaceType type) override { return m_quick->interface_cast(type); }

private:
    // The children come in painting order: the topmost shown modal layer's nodes and those
    // above them stay.
    int firstReachable() const
    {
        int first = m_quick->childCount();
        while (first > 0 && !isInShownModalLayer(m_quick->child(first - 1)))
            --first;
        if (first == 0)
            return 0;
        while (first > 1 && isInShownModalLayer(m_quick->child(first - 2)))
            --first;
        return first - 1;
    }

    QPointer<QQuickWindow> m_window;
    QAccessibleInterface* m_quick;
    QAccessible::Id m_quickId;
};

QAccessibleInterface* windowInterface(const QString&, QObject* object)
{
    // Set while Qt Quick's own factory makes the interface this one wraps.
    static bool askingQuick = false;
    auto* window = qobject_cast<QQuickWindow*>(object);
    if (askingQuick || !window)
        return nullptr;
    askingQuick = true;
    QAccessibleInterface* quickInterface = QAccessible::queryAccessibleInterface(window);
    askingQuick = false;
    return quickInterface ? new ModalAwareWindowInterface(window, quickInterface) : nullptr;
}

} // namespace

void installModalLayerAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
