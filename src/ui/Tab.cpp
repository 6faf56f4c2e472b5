/*
 * Maps each Tab to its raw string, its display title and its icon name. Raw strings are parsed
 * back through fromRawValue.
 */
#include "Tab.h"

QString rawValue(Tab tab)
{
    switch (tab) {
    case Tab::home:
        return QStringLiteral("home");
    case Tab::tools:
        return QStringLiteral("tools");
    case Tab::playground:
        return QStringLiteral("playground");
    case Tab::create:
        return QStringLiteral("create");
    case Tab::dress:
        return QStringLiteral("dress");
    case Tab::settings:
        return QStringLiteral("settings");
    }
    // Reached only for a value outside the enum's cases.
    Q_UNREACHABLE();
}

std::optional<Tab> tabFromRawValue(const QString& value)
{
    return fromRawValue<Tab>(value);
}

QString title(Tab tab)
{
    switch (tab) {
    case Tab::home:
        return QStringLiteral("Home");
    case Tab::tools:
        return QStringLiteral("AI Tools");
    case Tab::playground:
        return QStringLiteral("Playground");
    case Tab::create:
        return QStringLiteral("Create");
    case Tab::dress:
        // The dress tab's title differs from its raw value.
        return QStringLiteral("Outfit");
    case Tab::settings:
        return QStringLiteral("Settings");
    }
    Q_UNREACHABLE();
}

QString iconName(Tab tab)
{
    // Example: Tab::tools gives "tab.tools".
    return QStringLiteral("tab.") + rawValue(tab);
}
