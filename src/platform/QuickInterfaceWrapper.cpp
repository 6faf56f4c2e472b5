/*
 * Wraps Qt Quick's own accessibility interface. The wrapper's destructor removes the wrapped
 * interface from the accessibility cache, but only if the cache still holds that same interface.
 * wrapQuickInterface guards against re-entry, so a factory can ask Qt for Qt Quick's interface of
 * the same object without being asked again itself.
 */
#include "platform/QuickInterfaceWrapper.h"

QuickInterfaceWrapper::QuickInterfaceWrapper(QObject* object, QAccessibleInterface* quickInterface)
    : m_object(object)
    , m_quick(quickInterface)
    , m_quickId(QAccessible::uniqueId(quickInterface))
{
}

QuickInterfaceWrapper::~QuickInterfaceWrapper()
{
    // When Qt has already removed the wrapped interface, its id no longer maps to this pointer, so
    // it is not deleted twice.
    if (QAccessible::accessibleInterface(m_quickId) == m_quick)
        QAccessible::deleteAccessibleInterface(m_quickId);
}

QAccessibleInterface* wrapQuickInterface(
    QObject* object, const std::function<QAccessibleInterface*(QAccessibleInterface* quickInterface)>& wrap)
{
    // Set while Qt Quick's own factory makes the interface to wrap.
    static bool askingQuick = false;
    // queryAccessibleInterface runs the registered factories again, this one included. Returning
    // null here lets Qt Quick's factory answer.
    if (askingQuick)
        return nullptr;
    askingQuick = true;
    QAccessibleInterface* quickInterface = QAccessible::queryAccessibleInterface(object);
    askingQuick = false;
    return quickInterface ? wrap(quickInterface) : nullptr;
}
