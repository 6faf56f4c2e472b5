/*
 * Serves the onboarding pages to QML as a flat list with title, subtitle and image roles. Rows
 * follow the vector's order, and the pages never change after construction.
 */
#include "OnboardingPageListModel.h"

OnboardingPageListModel::OnboardingPageListModel(std::vector<OnboardingPage> pages, QObject* parent)
    : QAbstractListModel(parent)
    , m_pages(std::move(pages))
{
}

int OnboardingPageListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_pages.size());
}

QVariant OnboardingPageListModel::data(const QModelIndex& index, int role) const
{
    // Out-of-range or child indexes give an empty value instead of reading past the vector.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OnboardingPage& page = m_pages[static_cast<std::size_t>(index.row())];
    switch (role) {
    case TitleRole:
        return page.title;
    case SubtitleRole:
        return page.subtitle;
    case ImageRole:
        return page.image;
    default:
        return {};
    }
}

QHash<int, QByteArray> OnboardingPageListModel::roleNames() const
{
    // These names are the ones the QML delegate reads the roles by.
    return { { TitleRole, "title" }, { SubtitleRole, "subtitle" }, { ImageRole, "image" } };
}
