#include "RootViewModel.h"

#include <QVariantMap>

RootViewModel::RootViewModel(Tab page, QObject* parent)
    : QObject(parent)
    , page_(page)
{
}

RootViewModel::~RootViewModel() = default;

void RootViewModel::setPage(Tab page)
{
    if (page == page_)
        return;
    page_ = page;
    emit pageChanged();
}

void RootViewModel::setPageRawValue(const QString& value)
{
    if (const auto tab = tabFromRawValue(value))
        setPage(*tab);
}

void RootViewModel::setIsLoading(bool loading)
{
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    emit isLoadingChanged();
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
