/*
 * Installs, once per process, an accessibility factory for the application object. Its interface
 * takes its name from the display name and has an empty description. Every other object gets
 * nullptr, so other factories can answer it.
 */
#include "platform/ApplicationAccessibility.h"

#include <QAccessibleObject>
#include <QCoreApplication>
#include <QGuiApplication>

namespace
{

class AccessibleApplication : public QAccessibleApplication
{
public:
    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return QGuiApplication::applicationDisplayName();
        case QAccessible::Description:
            return {};
        default:
            return QAccessibleApplication::text(kind);
        }
    }
};

QAccessibleInterface* applicationInterface(const QString&, QObject* object)
{
    if (object && object == QCoreApplication::instance())
        return new AccessibleApplication;
    return nullptr;
}

} // namespace

void installApplicationAccessibility()
{
    // The static initialiser runs the lambda only once, even when this function is called again.
    static const bool installed = [] {
        QAccessible::installFactory(applicationInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
