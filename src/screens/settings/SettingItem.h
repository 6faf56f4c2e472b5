#pragma once

#include <QString>

#include <array>
#include <optional>

// The rows of the settings page. The raw value is also the name of the row's icon.
enum class SettingItem { history, contact, rate, share, privacy, terms };

inline constexpr std::array allSettingItems { SettingItem::history, SettingItem::contact, SettingItem::rate,
    SettingItem::share, SettingItem::privacy, SettingItem::terms };

QString rawValue(SettingItem item);
std::optional<SettingItem> settingItemFromRawValue(const QString& value);
QString title(SettingItem item);
