#pragma once

#include "services/HistoryObject.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The history records as the grid's rows, so that one removal animates one cell.
class HistoryItems : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the history view model")

public:
    enum Role { idRole = Qt::UserRole + 1, fileNameRole };

    explicit HistoryItems(QList<HistoryObject> objects, QObject* parent = nullptr);

    const QList<HistoryObject>& objects() const { return m_objects; }
    std::optional<HistoryObject> find(const QString& id) const;
    // Puts a newly saved record first, unless it is listed already.
    void insertNewest(const HistoryObject& object);
    // Lists `objects` instead of the rows there are.
    void reset(QList<HistoryObject> objects);
    // Removes the first row equal to `object`; false when there is none.
    bool remove(const HistoryObject& object);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<HistoryObject> m_objects;
};
