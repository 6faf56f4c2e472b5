/*
 * Serves a fixed list of choices to QML through six roles. The selection is a key set that the
 * owner replaces through setSelectedKeys. A write to the selected role only emits tapped, so the
 * view changes only after the owner reports back.
 */
#include "ChoiceListModel.h"

ChoiceListModel::ChoiceListModel(QList<Choice> choices, bool dimsOthers, QObject* parent)
    : QAbstractListModel(parent)
    , m_choices(std::move(choices))
    , m_dimsOthers(dimsOthers)
{
}

int ChoiceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_choices.size());
}

QVariant ChoiceListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Choice& choice = m_choices.at(index.row());
    switch (role) {
    case KeyRole:
        return choice.key;
    case NameRole:
        return choice.name;
    case ImageRole:
        return choice.image;
    case HexRole:
        return choice.hex;
    case SelectedRole:
        // Selection is by key, so a selected key that matches no choice is kept but marks no row.
        return m_selected.contains(choice.key);
    case DimmedRole:
        return isDimmed(choice);
    default:
        return {};
    }
}

bool ChoiceListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != SelectedRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Nothing is stored here; returning true tells the view the write was accepted.
    emit tapped(m_choices.at(index.row()).key, value.toBool());
    return true;
}

Qt::ItemFlags ChoiceListModel::flags(const QModelIndex& index) const
{
    // Valid rows are editable so that QML delegates can assign to selected.
    return QAbstractListModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

QHash<int, QByteArray> ChoiceListModel::roleNames() const
{
    return { { KeyRole, "key" }, { NameRole, "name" }, { ImageRole, "image" }, { HexRole, "hex" },
        { SelectedRole, "selected" }, { DimmedRole, "dimmed" } };
}

void ChoiceListModel::setSelectedKeys(const QSet<QString>& keys)
{
    if (keys == m_selected)
        return;
    m_selected = keys;
    // Any row's selected and dimmed roles may change at once, so the whole range is reported; an
    // empty list is skipped because index(-1) is invalid.
    if (!m_choices.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1), { SelectedRole, DimmedRole });
}

bool ChoiceListModel::isDimmed(const Choice& choice) const
{
    // Example: with dimsOthers and selected {"a"}, "b" is dimmed and "a" is not; an empty
    // selection dims nothing.
    return m_dimsOthers && !m_selected.isEmpty() && !m_selected.contains(choice.key);
}
