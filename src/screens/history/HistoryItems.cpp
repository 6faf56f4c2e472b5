/*
 * A list model of history records, newest first, that exposes each record's id and file name to
 * QML. insertNewest adds a record at the top only when its id is new, remove finds a record by
 * equality, and reset replaces the whole list. Each change is wrapped in the matching begin and
 * end calls so attached views update.
 */
#include "HistoryItems.h"

#include <algorithm>

HistoryItems::HistoryItems(QList<HistoryObject> objects, QObject* parent)
    : QAbstractListModel(parent)
    , m_objects(std::move(objects))
{
}

std::optional<HistoryObject> HistoryItems::find(const QString& id) const
{
    // A linear search by id; the first match is returned as a copy.
    const auto found = std::find_if(
        m_objects.cbegin(), m_objects.cend(), [&](const HistoryObject& object) { return object.id == id; });
    if (found == m_objects.cend())
        return std::nullopt;
    return *found;
}

void HistoryItems::insertNewest(const HistoryObject& object)
{
    // A record whose id is already present is not added again, so a record delivered twice still
    // gives one row.
    if (find(object.id))
        return;
    // Row 0, because the newest record goes on top.
    beginInsertRows({}, 0, 0);
    m_objects.prepend(object);
    endInsertRows();
}

void HistoryItems::reset(QList<HistoryObject> objects)
{
    beginResetModel();
    m_objects = std::move(objects);
    endResetModel();
}

bool HistoryItems::remove(const HistoryObject& object)
{
    // indexOf compares whole objects with operator==, unlike find, which compares ids only;
    // returns false when there is no match.
    const auto row = m_objects.indexOf(object);
    if (row < 0)
        return false;
    // The list's size type is narrowed to int for the model's row API.
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
    m_objects.removeAt(row);
    endRemoveRows();
    return true;
}

int HistoryItems::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_objects.size());
}

QVariant HistoryItems::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HistoryObject& object = m_objects.at(index.row());
    switch (role) {
    case idRole:
        return object.id;
    case fileNameRole:
        return object.fileName;
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryItems::roleNames() const
{
    // QML delegates read the id as recordId and the file name as fileName.
    return { { idRole, "recordId" }, { fileNameRole, "fileName" } };
}
