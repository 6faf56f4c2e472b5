#pragma once

#include "ui/SectionListModel.h"

// A section of a SectionListModel as a view reads it.
inline QString sectionTitle(const SectionListModel& sections, int row)
{
    return sections.data(sections.index(row), SectionListModel::TitleRole).toString();
}

template <typename List> List* sectionItems(const SectionListModel& sections, int row)
{
    return qobject_cast<List*>(sections.data(sections.index(row), SectionListModel::ItemsRole).value<QObject*>());
}
