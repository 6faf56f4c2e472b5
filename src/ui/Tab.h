#pragma once

#include "models/RawValue.h"

#include <QString>

#include <array>
#include <optional>

// The pages of the main frame. Raw values are the case names.
enum class Tab { home, tools, playground, create, dress, settings };

template <> struct CaseList<Tab> {
    static constexpr std::array values { Tab::home, Tab::tools, Tab::playground, Tab::create, Tab::dress,
        Tab::settings };
};

// The tabs the tab bar offers, in its order.
inline constexpr std::array<Tab, 4> shownTabs { Tab::home, Tab::create, Tab::dress, Tab::settings };

QString rawValue(Tab tab);
std::optional<Tab> tabFromRawValue(const QString& rawValue);
QString title(Tab tab);
QString iconName(Tab tab);
