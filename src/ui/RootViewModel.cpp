#include "RootViewModel.h"

#include <QVariantMap>

#include <algorithm>

RootViewModel::RootViewModel(Tab page, QObject* parent)
    : QObject(parent)
    , m_page(page)
{
}

RootViewModel::~RootViewModel() = default;

void RootViewModel::setPage(Tab page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit pageChanged();
}

void RootViewModel::setPageRawValue(const QString& value)
{
    if (const auto tab = tabFromRawValue(value))
        setPage(*tab);
}

int RootViewModel::pageIndex() const
{
    const auto found = std::find(shownTabs.begin(), shownTabs.end(), m_page);
    return found == shownTabs.end() ? -1 : static_cast<int>(found - shownTabs.begin());
}

QVariantList RootViewModel::tabBarItems()
{
    QVariantList items;
    for (Tab tab : shownTabs) {
        items.append(QVariantMap {
            { QStringLiteral("rawValue"), rawValue(tab) },
            { QStringLiteral("title"), title(tab) },
            { QStringLiteral("icon"), iconName(tab) },
        });
    }
    return items;
}

void RootViewModel::showDress()
{
    // The try-on page is the one tagged "dress"; the playground has no page to show.
    setPage(Tab::dress);
}
