/*
 * Maps each settings row to its raw value and display title, and maps a raw value back to its row.
 */
#include "SettingItem.h"

QString rawValue(SettingItem item)
{
    switch (item) {
    case SettingItem::history:
        return QStringLiteral("history");
    case SettingItem::contact:
        return QStringLiteral("contact");
    case SettingItem::rate:
        return QStringLiteral("rate");
    case SettingItem::share:
        return QStringLiteral("share");
    case SettingItem::privacy:
        return QStringLiteral("privacy");
    case SettingItem::terms:
        return QStringLiteral("terms");
    }
    // Every enumerator returns above. The switch has no default, so the compiler can warn when a
    // row is added without a case.
    Q_UNREACHABLE();
}

std::optional<SettingItem> settingItemFromRawValue(const QString& value)
{
    // Linear search comparing raw values with QString equality, which is case-sensitive, so
    // "History" gives nullopt.
    for (SettingItem item : allSettingItems) {
        if (rawValue(item) == value)
            return item;
    }
    // Reached by any string that is no row's raw value.
    return std::nullopt;
}

// Display titles used by the list model's title role.
QString title(SettingItem item)
{
    switch (item) {
    case SettingItem::history:
        return QStringLiteral("History");
    case SettingItem::contact:
        return QStringLiteral("Contact Us");
    case SettingItem::rate:
        return QStringLiteral("Rate Us");
    case SettingItem::share:
        return QStringLiteral("Share the App");
    case SettingItem::privacy:
        return QStringLiteral("Privacy Policy");
    case SettingItem::terms:
        return QStringLiteral("Terms of Use");
    }
    Q_UNREACHABLE();
}
