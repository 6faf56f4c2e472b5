/*
 * Registers an accessibility factory that wraps Qt Quick's interface for controls and text items
 * and adds the disabled state from the item's enabled property. The wrapper also sends a
 * state-change event for disabled whenever enabled changes, so screen readers update.
 */
#include "platform/ControlAccessibility.h"

#include "platform/QuickInterfaceWrapper.h"

#include <QQuickItem>

namespace
{

bool isControl(const QObject* object)
{
    return object->inherits("QQuickControl") || object->inherits("QQuickTextInput")
        || object->inherits("QQuickTextEdit");
}

// Qt Quick's own interface of a control with the enabled state added.
class EnabledAwareInterface : public QuickInterfaceWrapper
{
public:
    EnabledAwareInterface(QQuickItem* item, QAccessibleInterface* quickInterface)
        : QuickInterfaceWrapper(item, quickInterface)
        , m_item(item)
    {
        QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent event(item, changed);
            QAccessible::updateAccessibility(&event);
        });
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = quick()->state();
        if (m_item && !m_item->isEnabled())
            state.disabled = true;
        return state;
    }

private:
    // A QPointer turns null if the item is destroyed, and state() then reports Qt Quick's state
    // unchanged.
    QPointer<QQuickItem> m_item;
};

QAccessibleInterface* controlInterface(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    // Returning null leaves the object to the other accessibility factories.
    if (!item || !isControl(item))
        return nullptr;
    return wrapQuickInterface(
        item, [item](QAccessibleInterface* quickInterface) { return new EnabledAwareInterface(item, quickInterface); });
}

} // namespace

void installControlAccessibility()
{
    // The static initializer runs only once, so calling this again never installs the factory
    // twice.
    static const bool installed = [] {
        QAccessible::installFactory(controlInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
