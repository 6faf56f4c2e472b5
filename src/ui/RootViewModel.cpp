/*
 * Holds the selected page as a Tab. It exposes the page to QML as a raw string and as an index
 * into shownTabs, and builds the tab bar's choices from shownTabs.
 */
#include "RootViewModel.h"

#include <algorithm>

namespace
{

QList<Choice> tabChoices()
{
    QList<Choice> choices;
    // Each choice's key is the raw value that setPageRawValue accepts, so a pick in the tab bar
    // maps straight back to a page.
    for (Tab tab : shownTabs)
        choices.append({ .key = rawValue(tab), .name = title(tab), .image = iconName(tab), .hex = {} });
    return choices;
}

} // namespace

RootViewModel::RootViewModel(Tab page, QObject* parent)
    : QObject(parent)
    , m_page(page)
    , m_tabBarItems(new ChoiceListModel(tabChoices(), false, this))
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
    // A raw value that names no tab leaves the page as it is.
    if (const auto tab = tabFromRawValue(value))
        setPage(*tab);
}

int RootViewModel::pageIndex() const
{
    const auto found = std::find(shownTabs.begin(), shownTabs.end(), m_page);
    return found == shownTabs.end() ? -1 : static_cast<int>(found - shownTabs.begin());
}

void RootViewModel::showDress()
{
    // The try-on page is the one tagged "dress"; the playground has no page to show.
    setPage(Tab::dress);
}
