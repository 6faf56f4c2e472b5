/*
 * Serves the history screen from the history database. Reads give nothing and removals give false
 * when the database throws a DatabaseError. Results kept by ImageSaveService come in through its
 * shared events.
 */
#include "services/HistoryStore.h"

#include "services/ImageSaveService.h"

DatabaseHistoryStore::DatabaseHistoryStore(DataBase history, QObject* parent)
    : HistoryStore(parent)
    , m_history(std::move(history))
{
    // Forwards every announced save to this store's own saved signal.
    connect(&ImageSaveService::events(), &HistoryEvents::saved, this, &HistoryStore::saved);
}

std::optional<QList<HistoryObject>> DatabaseHistoryStore::recordsUnlessLocked() const
{
    try {
        return m_history.allHistory();
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

bool DatabaseHistoryStore::remove(const QString& id)
{
    try {
        const auto database = m_history.open();
        bool removed = true;
        // removed stays true unless update calls its second callback, which handles the failed
        // removal.
        DataBase::update([&] { database->remove(id); }, [&](const auto&) { removed = false; }, *database);
        return removed;
    } catch (const DatabaseError&) {
        return false;
    }
}
