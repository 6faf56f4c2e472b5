#include "HistoryViewModel.h"

#include "platform/DetachedTask.h"
#include "platform/Haptics.h"
#include "platform/PhotoAlbum.h"
#include "services/DataBase.h"
#include "services/HistoryStore.h"
#include "services/Storage.h"
#include "services/ToastPresenter.h"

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

constexpr double failureToastSeconds = 2.5;

void showSaveFailed(ToastPresenter& toasts)
{
    toasts.showToast(HistoryViewModel::saveFailedText, failureToastSeconds);
}

void showAlbumOutcome(ToastPresenter& toasts, const std::optional<QString>& error)
{
    if (error)
        showSaveFailed(toasts);
    else
        toasts.showToast(HistoryViewModel::savedText, 2);
}

} // namespace

HistoryViewModel::HistoryViewModel(HistoryServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_items(new HistoryItems({}, this))
    , m_pictures(new HistoryPictures(m_services.history->folder(), HistoryPictures::defaultCacheBytes, this))
{
    // The first read waits for a lock a moment at most; the screen opens at once either way.
    if (const auto history = m_services.history->recordsUnlessLocked()) {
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
    connect(m_services.history.get(), &HistoryStore::saved, m_items, &HistoryItems::insertNewest);
}

HistoryViewModel::~HistoryViewModel() = default;

QCoro::Task<> HistoryViewModel::readOnceUnlocked()
{
    QPointer<HistoryViewModel> self(this);
    // Held by this frame, which ends on the UI thread, while a pool thread reads it.
    const std::shared_ptr<HistoryStore> store = m_services.history;
    while (true) {
        co_await QCoro::sleepFor(DataBase::busyRetryInterval);
        if (!self)
            co_return;
        // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
        QFuture<std::optional<QList<HistoryObject>>> reading
            = QtConcurrent::run([records = store.get()] { return records->recordsUnlessLocked(); });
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
    if (!m_services.history->remove(object.id)) {
        m_services.toasts->showToast(deleteFailedText, failureToastSeconds);
        return;
    }
    if (m_items->remove(object))
        m_services.storage->deleteImage(object.fileName);
}

void HistoryViewModel::deleteItem(const QString& id)
{
    if (const auto object = m_items->find(id))
        deleteItem(*object);
}

QCoro::Task<> HistoryViewModel::saveToPhotos(HistoryObject object)
{
    m_services.haptics->impactOccurred(Haptics::Impact::medium);
    // Held from here on: the screen may close meanwhile.
    const std::shared_ptr<ToastPresenter> toasts = m_services.toasts;
    const std::shared_ptr<PhotoAlbum> album = m_services.photoAlbum;
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QFuture<QImage> reading = QtConcurrent::run(readResult, m_services.history->folder(), object.fileName);
    const QImage image = co_await reading;
    if (image.isNull()) {
        showSaveFailed(*toasts);
        co_return;
    }
    // The toast waits for the album: a failed write is reported, not hidden behind success.
    album->writeImage(image, [toasts](const std::optional<QString>& error) { showAlbumOutcome(*toasts, error); });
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
    m_services.haptics->impactOccurred(Haptics::Impact::medium);
    close();
}
