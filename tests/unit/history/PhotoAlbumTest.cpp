/*
 * Checks that PicturesFolderPhotoAlbum::writeImage writes a JPEG into the folder it was built with
 * and calls its completion exactly once, with no error on success and a non-empty message on
 * failure. saveToAlbum drives every save and returns how many times the completion ran and what it
 * reported last. Each album test gets a fresh temporary folder from the fixture. The last test
 * looks up images in the process-wide shared Cache.
 */
#include "platform/PhotoAlbum.h"
#include "services/Cache.h"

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

// Saves with a completion that counts its calls, and lets the album finish.
Outcome saveToAlbum(PhotoAlbum& album, const QImage& image)
{
    Outcome outcome;
    album.writeImage(image, [&outcome](std::optional<QString> error) {
        ++outcome.calls;
        outcome.error = std::move(error);
    });
    // qWaitFor runs the event loop, so a completion delivered through events can arrive. EXPECT is
    // used because this helper returns a value; on a timeout it returns calls = 0, which the
    // callers' checks then report.
    EXPECT_TRUE(QTest::qWaitFor([&outcome] { return outcome.calls > 0; }, 5000));
    QTest::qWait(50); // a second call would arrive by now
    return outcome;
}

class PhotoAlbumTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
};

TEST_F(PhotoAlbumTest, SavedImageLandsInTheAlbumFolderAndCompletesOnceWithoutError)
{
    const auto albumFolder = folder.filePath(QStringLiteral("Pictures/Quendra"));
    PicturesFolderPhotoAlbum album(albumFolder);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);

    const auto outcome = saveToAlbum(album, image);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.error, std::nullopt);
    const auto files = QDir(albumFolder).entryList({ QStringLiteral("*.jpg") }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // Only the dimensions are read back, which is enough to show a real image of the given size
    // was written.
    EXPECT_EQ(QImageReader(QDir(albumFolder).filePath(files[0])).size(), QSize(40, 30));
}

TEST_F(PhotoAlbumTest, FailedSaveCompletesOnceWithTheError)
{
    // A plain file named Pictures blocks the album folder Pictures/Quendra from being created
    // beneath it, so every save here must fail.
    QFile(folder.filePath(QStringLiteral("Pictures"))).open(QIODevice::WriteOnly);
    PicturesFolderPhotoAlbum album(folder.filePath(QStringLiteral("Pictures/Quendra")));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);

    // A null QImage is tried as well; it too must fail with exactly one completion.
    for (const auto& unsaved : { image, QImage() }) {
        const auto outcome = saveToAlbum(album, unsaved);
        EXPECT_EQ(outcome.calls, 1);
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_FALSE(outcome.error->isEmpty());
    }
}

TEST(Cache, GivesTheStoredImageForItsUrlOnly)
{
    const QUrl stored(QStringLiteral("https://cdn.example.org/a.png"));
    const EncodedImage image { QByteArray("png bytes"), QSize(3, 3) };
    // The cache is shared by the whole process, so this URL must not have been stored before, and
    // the insert below stays for later tests.
    EXPECT_FALSE(Cache::shared()->image(stored));
    Cache::shared()->cache.insert(stored, image);
    EXPECT_EQ(Cache::shared()->image(stored), image);
    // A different URL misses, so lookups match the URL exactly.
    EXPECT_FALSE(Cache::shared()->image(QUrl(QStringLiteral("https://cdn.example.org/b.png"))));
}

} // namespace
