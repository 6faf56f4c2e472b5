#include "platform/ModalLayerAccessibility.h"

#include "platform/QuickInterfaceWrapper.h"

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
class ModalAwareWindowInterface : public QuickInterfaceWrapper
{
public:
    using QuickInterfaceWrapper::QuickInterfaceWrapper;

    int childCount() const override { return quick()->childCount() - firstReachable(); }
    QAccessibleInterface* child(int index) const override
    {
        return index < 0 ? nullptr : quick()->child(firstReachable() + index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int index = quick()->indexOfChild(child) - firstReachable();
        return index < 0 ? -1 : index;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* found = quick()->childAt(x, y);
        return found && indexOfChild(found) >= 0 ? found : nullptr;
    }

private:
    // The children come in painting order: the topmost shown modal layer's nodes and those
    // above them stay.
    int firstReachable() const
    {
        int first = quick()->childCount();
        while (first > 0 && !isInShownModalLayer(quick()->child(first - 1)))
            --first;
        if (first == 0)
            return 0;
        while (first > 1 && isInShownModalLayer(quick()->child(first - 2)))
            --first;
        return first - 1;
    }
};

QAccessibleInterface* windowInterface(const QString&, QObject* object)
{
    auto* window = qobject_cast<QQuickWindow*>(object);
    if (!window)
        return nullptr;
    return wrapQuickInterface(window, [window](QAccessibleInterface* quickInterface) {
        return new ModalAwareWindowInterface(window, quickInterface);
    });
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
