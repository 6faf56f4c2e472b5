/*
 * A list model of sections that gives QML each section's key, title and own items model as roles.
 */
#include "SectionListModel.h"

SectionListModel::SectionListModel(QList<Section> sections, QObject* parent)
    : QAbstractListModel(parent)
    , m_sections(std::move(sections))
{
    // Each section's items must be non-null, because every one is reparented here.
    for (const Section& section : std::as_const(m_sections))
        section.items->setParent(this);
}

int SectionListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: any valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_sections.size());
}

QVariant SectionListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index, or one out of range, gives an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Section& section = m_sections.at(index.row());
    switch (role) {
    case KeyRole:
        return section.key;
    case TitleRole:
        return section.title;
    case ItemsRole:
        // Wrapped as QObject* so that QML can use it as a model.
        return QVariant::fromValue<QObject*>(section.items);
    default:
        return {};
    }
}

QHash<int, QByteArray> SectionListModel::roleNames() const
{
    return { { KeyRole, "key" }, { TitleRole, "title" }, { ItemsRole, "items" } };
}
