#include "HistoryViewModel.h"

#include "platform/DetachedTask.h"
#include "platform/Haptics.h"
#include "services/DataBase.h"
#include "services/ImageSaveService.h"
#include "services/PopupPresenter.h"
#include "services/Storage.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QPointer>
#include <QtConcurrent>

namespace
{

QImage readResult(const DataFolder& dataFolder, const QString& fileName)
{
    return QImage::fromData(dataFolder.readResultFile(fileName));
}

// False also while another program holds the history locked.
bool deleteRecord(const DataBase& history, const QString& id)
{
    try {
        const auto database = history.open();
        bool deleted = true;
        DataBase::update([&] { database->remove(id); }, [&](const auto&) { deleted = false; }, *database);
        return deleted;
    } catch (const DatabaseError&) {
        return false;
    }
}

// Absent while another program holds the history locked.
std::optional<QList<HistoryObject>> historyUnlessLocked(const DataBase& history)
{
    try {
        return history.allHistory();
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

constexpr double failureToastSeconds = 2.5;

void showSaveFailed()
{
    PopupPresenter::show(HistoryViewModel::saveFailedText, std::nullopt, failureToastSeconds);
}

void showAlbumOutcome(const std::optional<QString>& error)
{
    if (error)
        showSaveFailed();
    else
        PopupPresenter::show(HistoryViewModel::savedText, std::nullopt, 2);
}

} // namespace

HistoryViewModel::HistoryViewModel(
    DataBase history, std::shared_ptr<Storage> storage, std::shared_ptr<Haptics> haptics, QObject* parent)
    : QObject(parent)
    , m_history(std::move(history))
    , m_storage(std::move(storage))
    , m_haptics(std::move(haptics))
    , m_items(new HistoryItems({}, this))
    , m_pictures(new HistoryPictures(m_history.folder(), HistoryPictures::defaultCacheBytes, this))
{
    // The first read waits for a lock a moment at most; the screen opens at once either way.
    if (const auto history = historyUnlessLocked(m_history)) {
        m_items->reset(*history);
    } else {
        m_historyLocked = true;
        runDetached(readOnceUnlocked());
    }
    connect(m_items, &HistoryItems::rowsRemoved, this, [this] {
        if (isEmpty())
            emit isEmptyChanged();
    });
    connect(m_items, &HistoryItems::rowsInserted, this, [this] {
        if (m_items->rowCount() == 1)
            emit isEmptyChanged();
    });
    // A result whose save ends while the screen is open joins it at the top.
    connect(&ImageSaveService::events(), &HistoryEvents::saved, m_items, &HistoryItems::insertNewest);
}

HistoryViewModel::~HistoryViewModel() = default;

QCoro::Task<> HistoryViewModel::readOnceUnlocked()
{
    QPointer<HistoryViewModel> self(this);
    while (true) {
        co_await QCoro::sleepFor(DataBase::busyRetryInterval);
        if (!self)
            co_return;
        // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
        QFuture<std::optional<QList<HistoryObject>>> reading = QtConcurrent::run(historyUnlessLocked, m_history);
        const auto history = co_await reading;
        if (!self)
            co_return;
        if (history) {
            // It holds whatever was saved while the screen waited.
            const bool wasEmpty = isEmpty();
            m_items->reset(*history);
            m_historyLocked = false;
            emit isHistoryLockedChanged();
            if (isEmpty() != wasEmpty)
                emit isEmptyChanged();
            co_return;
        }
    }
}

void HistoryViewModel::setRouter(std::unique_ptr<HistoryRouter> router)
{
    m_router = std::move(router);
}

void HistoryViewModel::deleteItem(const HistoryObject& object)
{
    // The record goes first: a file left without one is never listed, and the next start
    // removes it; a record left without its file would come back as an empty cell.
    if (!deleteRecord(m_history, object.id)) {
        PopupPresenter::show(deleteFailedText, std::nullopt, failureToastSeconds);
        return;
    }
    if (m_items->remove(object))
        m_storage->deleteImage(object.fileName);
}

void HistoryViewModel::deleteItem(const QString& id)
{
    if (const auto object = m_items->find(id))
        deleteItem(*object);
}

QCoro::Task<> HistoryViewModel::saveToPhotos(HistoryObject object)
{
    m_haptics->impactOccurred(Haptics::Impact::medium);
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QFuture<QImage> reading = QtConcurrent::run(readResult, m_history.folder(), object.fileName);
    const QImage image = co_await reading;
    // Only free functions from here on: the screen may have closed meanwhile.
    if (image.isNull()) {
        showSaveFailed();
        co_return;
    }
    auto service = std::make_shared<ImageSaveService>();
    // The toast waits for the album: a failed write is reported, not hidden behind success.
    service->completion = showAlbumOutcome;
    ImageSaveService::writeToPhotoAlbum(image, std::move(service));
}

void HistoryViewModel::saveToPhotos(const QString& id)
{
    if (const auto object = m_items->find(id))
        runDetached(saveToPhotos(*object));
}

void HistoryViewModel::close()
{
    if (m_router)
        m_router->close(true);
}

void HistoryViewModel::generateTapped()
{
    m_haptics->impactOccurred(Haptics::Impact::medium);
    close();
}
