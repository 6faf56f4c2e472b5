#include "platform/PhotoAlbum.h"
#include "services/Cache.h"
#include "services/ImageSaveService.h"
#include "support/doubles/RecordingPhotoAlbum.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

struct Outcome {
    int calls = 0;
    std::optional<QString> error;
};

// Saves through a service whose completion counts its calls, and lets the album finish.
Outcome saveToAlbum(const QImage& image)
{
    Outcome outcome;
    auto service = std::make_shared<ImageSaveService>();
    service->completion = [&outcome](std::optional<QString> error) {
        ++outcome.calls;
        outcome.error = std::move(error);
    };
    ImageSaveService::writeToPhotoAlbum(image, std::move(service));
    EXPECT_TRUE(QTest::qWaitFor([&outcome] { return outcome.calls > 0; }, 5000));
    QTest::qWait(50); // a second call would arrive by now
    return outcome;
}

class PhotoAlbumTest : public ::testing::Test
{
protected:
    void TearDown() override { PhotoAlbum::setShared(nullptr); }

    QTemporaryDir folder;
};

TEST_F(PhotoAlbumTest, SavedImageLandsInTheAlbumFolderAndCompletesOnceWithoutError)
{
    const auto albumFolder = folder.filePath(QStringLiteral("Pictures/Quendra"));
    PhotoAlbum::setShared(std::make_shared<PicturesFolderPhotoAlbum>(albumFolder));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);

    const auto outcome = saveToAlbum(image);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.error, std::nullopt);
    const auto files = QDir(albumFolder).entryList({ QStringLiteral("*.jpg") }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QImageReader(QDir(albumFolder).filePath(files[0])).size(), QSize(40, 30));
}

TEST_F(PhotoAlbumTest, FailedSaveCompletesOnceWithTheError)
{
    QFile(folder.filePath(QStringLiteral("Pictures"))).open(QIODevice::WriteOnly);
    PhotoAlbum::setShared(
        std::make_shared<PicturesFolderPhotoAlbum>(folder.filePath(QStringLiteral("Pictures/Quendra"))));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);

    for (const auto& unsaved : { image, QImage() }) {
        const auto outcome = saveToAlbum(unsaved);
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_FALSE(outcome.error->isEmpty());
    }
}

TEST_F(PhotoAlbumTest, ServiceWithoutCompletionIgnoresTheOutcome)
{
    const auto album = std::make_shared<RecordingPhotoAlbum>();
    album->failWith(QStringLiteral("Denied"));
    PhotoAlbum::setShared(album);
    ImageSaveService::writeToPhotoAlbum(QImage(2, 2, QImage::Format_RGB32), std::make_shared<ImageSaveService>());
    EXPECT_EQ(album->images().size(), 1);
}

TEST(Cache, GivesTheStoredImageForItsUrlOnly)
{
    const QUrl stored(QStringLiteral("https://cdn.example.org/a.png"));
    const EncodedImage image { QByteArray("png bytes"), QSize(3, 3) };
    EXPECT_FALSE(Cache::shared()->image(stored));
    Cache::shared()->cache.insert(stored, image);
    EXPECT_EQ(Cache::shared()->image(stored), image);
    EXPECT_FALSE(Cache::shared()->image(QUrl(QStringLiteral("https://cdn.example.org/b.png"))));
}

} // namespace
