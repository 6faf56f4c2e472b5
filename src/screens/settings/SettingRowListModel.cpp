/*
 * A flat list model over a fixed sequence of settings rows that exposes key, title and a shown
 * flag to QML by role name. Rows never move or leave the list. setShown only flips a flag and
 * reports dataChanged for that one row and role.
 */
#include "SettingRowListModel.h"

#include <algorithm>

// Every row starts shown. m_shown stays parallel to m_rows by index.
SettingRowListModel::SettingRowListModel(std::vector<SettingItem> rows, QObject* parent)
    : QAbstractListModel(parent)
    , m_rows(std::move(rows))
    , m_shown(m_rows.size(), true)
{
}

int SettingRowListModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children, so any valid parent gets zero rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant SettingRowListModel::data(const QModelIndex& index, int role) const
{
    // Rejects bad or parented indices before the vectors are indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const SettingItem item = m_rows[row];
    switch (role) {
    case KeyRole:
        return rawValue(item);
    case TitleRole:
        return title(item);
    case ShownRole:
        // The vector<bool> proxy is converted so the QVariant holds a bool.
        return bool(m_shown[row]);
    default:
        return {};
    }
}

QHash<int, QByteArray> SettingRowListModel::roleNames() const
{
    return { { KeyRole, "key" }, { TitleRole, "title" }, { ShownRole, "shown" } };
}

void SettingRowListModel::setShown(SettingItem item, bool shown)
{
    // Only the first match is changed. An item missing from this card is ignored, which lets
    // callers send it to every card.
    const auto found = std::find(m_rows.begin(), m_rows.end(), item);
    if (found == m_rows.end())
        return;
    const auto row = static_cast<std::size_t>(found - m_rows.begin());
    // An unchanged value emits nothing.
    if (m_shown[row] == shown)
        return;
    m_shown[row] = shown;
    const QModelIndex changed = index(static_cast<int>(row));
    emit dataChanged(changed, changed, { ShownRole });
}
