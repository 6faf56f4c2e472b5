#include "services/HistoryStore.h"

#include "services/DataBase.h"
#include "services/ImageSaveService.h"

DatabaseHistoryStore::DatabaseHistoryStore(QObject* parent)
    : HistoryStore(parent)
{
    connect(&ImageSaveService::events(), &HistoryEvents::saved, this, &HistoryStore::saved);
}

std::optional<QList<HistoryObject>> DatabaseHistoryStore::recordsUnlessLocked() const
{
    try {
        return allHistory();
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

bool DatabaseHistoryStore::remove(const QString& id)
{
    try {
        const auto database = DataBase::open();
        bool removed = true;
        DataBase::update([&] { database->remove(id); }, [&](const auto&) { removed = false; }, *database);
        return removed;
    } catch (const DatabaseError&) {
        return false;
    }
}
