#include "HistoryViewModel.h"

#include "platform/Haptics.h"
#include "services/DataBase.h"
#include "services/DocumentsFolder.h"
#include "services/ImageSaveService.h"
#include "services/PopupPresenter.h"
#include "services/Storage.h"

#include <QCoroFuture>
#include <QImageReader>
#include <QtConcurrent>

namespace
{

QImage readResult(const QString& fileName)
{
    const auto path = resultFilePath(fileName);
    return path ? QImageReader(*path).read() : QImage();
}

void deleteRecord(const QString& id)
{
    const auto database = DataBase::open();
    DataBase::update([&] { database->remove(id); }, nullptr, *database);
}

void showSaveFailed()
{
    PopupPresenter::show(HistoryViewModel::saveFailedText, std::nullopt, 2.5);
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
}

HistoryViewModel::~HistoryViewModel() = default;

void HistoryViewModel::setRouter(std::unique_ptr<HistoryRouter> router)
{
    m_router = std::move(router);
}

void HistoryViewModel::deleteItem(const HistoryObject& object)
{
    if (m_items->remove(object))
        Storage::shared().deleteImage(object.fileName);
    deleteRecord(object.id);
}

void HistoryViewModel::deleteItem(const QString& id)
{
    if (const auto object = m_items->find(id))
        deleteItem(*object);
}

QCoro::Task<> HistoryViewModel::saveToPhotos(HistoryObject object)
{
    Haptics::shared().impactOccurred(Haptics::Impact::medium);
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
        saveToPhotos(*object);
}

void HistoryViewModel::close()
{
    if (m_router)
        m_router->close(true);
}

void HistoryViewModel::generateTapped()
{
    Haptics::shared().impactOccurred(Haptics::Impact::medium);
    close();
}
