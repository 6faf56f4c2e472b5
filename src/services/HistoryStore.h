#pragma once

#include "services/DataBase.h"
#include "services/DataFolder.h"
#include "services/HistoryObject.h"

#include <QList>
#include <QObject>

#include <optional>

// The kept results as the history screen reads and changes them.
class HistoryStore : public QObject
{
    Q_OBJECT
public:
    explicit HistoryStore(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // Every record, newest first; absent while another program holds the history locked. Safe
    // from any thread. A history that cannot be read ends the process.
    virtual std::optional<QList<HistoryObject>> recordsUnlessLocked() const = 0;
    // False when the record could not be removed, also while the history is locked.
    virtual bool remove(const QString& id) = 0;
    // Where the results' pictures are kept.
    virtual DataFolder folder() const = 0;

signals:
    // A result that has just been kept, on the main thread.
    void saved(const HistoryObject& object);
};

// The history database, with the results ImageSaveService keeps announced as they are saved.
class DatabaseHistoryStore final : public HistoryStore
{
    Q_OBJECT
public:
    explicit DatabaseHistoryStore(DataBase history, QObject* parent = nullptr);

    std::optional<QList<HistoryObject>> recordsUnlessLocked() const override;
    bool remove(const QString& id) override;
    DataFolder folder() const override { return m_history.folder(); }

private:
    const DataBase m_history;
};
