#pragma once

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Writes results into the history, and is the completion target of photo-album saves.
class ImageSaveService : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(std::optional<QString> error)>;

    explicit ImageSaveService(QObject* parent = nullptr);

    // Called with the photo album's error, or with none on success; may be absent.
    Completion completion;

    // Encodes the image as JPEG (quality 0.8), writes it into the documents folder as
    // <UUID>.jpg and then adds its record in one transaction. An image without pixels writes
    // nothing; a failed file write still adds the record. The work runs in order on a
    // background queue; the future ends when it is done.
    static QFuture<void> saveToHistory(QImage image);

    // Hands the image to the shared photo album with the target as its completion target;
    // the target is kept alive until the album has finished.
    static void writeToPhotoAlbum(const QImage& image, std::shared_ptr<ImageSaveService> target);

    // The photo album's completion: passes the outcome on to completion, when present.
    void saveCompleted(std::optional<QString> error);
};
