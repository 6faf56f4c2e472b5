#include "HistoryViewModel.h"

#include "platform/DetachedTask.h"
#include "platform/Haptics.h"
#include "services/DataBase.h"
#include "services/DocumentsFolder.h"
#include "services/ImageSaveService.h"
#include "services/PopupPresenter.h"
#include "services/Storage.h"

#include <QCoroFuture>
#include <QtConcurrent>

namespace
{

QImage readResult(const QString& fileName)
{
    return QImage::fromData(readResultFile(fileName));
}

bool deleteRecord(const QString& id)
{
    const auto database = DataBase::open();
    bool deleted = true;
    DataBase::update([&] { database->remove(id); }, [&](const auto&) { deleted = false; }, *database);
    return deleted;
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

HistoryViewModel::HistoryViewModel(QObject* parent)
    : QObject(parent)
    , m_items(new HistoryItems(allHistory(), this))
    , m_pictures(new HistoryPictures(HistoryPictures::defaultCacheBytes, this))
{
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

void HistoryViewModel::setRouter(std::unique_ptr<HistoryRouter> router)
{
    m_router = std::move(router);
}

void HistoryViewModel::deleteItem(const HistoryObject& object)
{
    // The record goes first: a file left without one is never listed, and the next start
    // removes it; a record left without its file would come back as an empty cell.
    if (!deleteRecord(object.id)) {
        PopupPresenter::show(deleteFailedText, std::nullopt, failureToastSeconds);
        return;
    }
    if (m_items->remove(object))
        Storage::shared()->deleteImage(object.fileName);
}

void HistoryViewModel::deleteItem(const QString& id)
{
    if (const auto object = m_items->find(id))
        deleteItem(*object);
}

QCoro::Task<> HistoryViewModel::saveToPhotos(HistoryObject object)
{
    Haptics::shared()->impactOccurred(Haptics::Impact::medium);
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    QFuture<QImage> reading = QtConcurrent::run(readResult, object.fileName);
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
    Haptics::shared()->impactOccurred(Haptics::Impact::medium);
    close();
}
