/*
 * Tests HistoryPictures, which decodes history files to fit a cell and caches the results by file
 * name and cell size. Each test starts from a cleared history folder. `pictureOf` runs one decode
 * to completion with the cell's alive flag set. The tests cover the decoded sizes, files that give
 * no picture, the cache's byte limit and the keeping of recent pictures, and a cell that is gone
 * before its decode starts.
 */
#include "HistoryFolder.h"
#include "support/TaskRunner.h"

#include "screens/history/HistoryPictures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace
{

class HistoryPicturesTest : public ::testing::Test
{
protected:
    void SetUp() override { HistoryFolder::clear(); }

    static QImage pictureOf(HistoryPictures& pictures, const HistoryObject& object, QSize box)
    {
        // The shared flag says whether the cell still wants the picture; true here, so the decode
        // goes ahead.
        return runTask(pictures.picture(object.fileName, box, std::make_shared<std::atomic<bool>>(true)));
    }
};

} // namespace

TEST_F(HistoryPicturesTest, DecodesJustEnoughPixelsToCoverTheCell)
{
    const auto wide = HistoryFolder::add(HistoryFolder::picture(Qt::red, QSize(4000, 3000)));
    const auto tall = HistoryFolder::add(HistoryFolder::picture(Qt::blue, QSize(600, 1200)));
    const auto small = HistoryFolder::add(HistoryFolder::picture(Qt::green, QSize(100, 80)));
    HistoryPictures pictures;
    const struct {
        HistoryObject object;
        QSize box;
        QSize expected;
    } cases[] = {
        { wide, QSize(175, 300), QSize(400, 300) },
        { wide, QSize(350, 600), QSize(800, 600) },
        { tall, QSize(175, 300), QSize(175, 350) },
        // Never larger than the file.
        { small, QSize(175, 300), QSize(100, 80) },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.box.width());
        const QImage picture = pictureOf(pictures, entry.object, entry.box);
        EXPECT_EQ(picture.size(), entry.expected);
        // The decode also fills the cache under the same file name and box.
        EXPECT_EQ(pictures.cached(entry.object.fileName, entry.box).size(), entry.expected);
    }
    const QImage redPicture = pictures.cached(wide.fileName, QSize(175, 300));
    // (200, 150) is the centre of the 400 × 300 picture, checked against red with a tolerance of
    // 2.
    EXPECT_NEAR(redPicture.pixelColor(200, 150).red(), 254, 2);
}

TEST_F(HistoryPicturesTest, MissingUndecodableAndUnsafeFilesGiveNoPicture)
{
    const auto missing = HistoryFolder::add(QImage());
    const auto broken = HistoryFolder::add(QImage());
    // The file is made to exist but hold bytes that are not an image.
    QFile file(HistoryFolder::filePath(broken));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a jpeg at all");
    file.close();
    // A name that leads out of the documents folder is refused even where a picture lies.
    HistoryFolder::picture(Qt::red).save(applicationDataFolder() + QStringLiteral("/escaped.jpg"));
    HistoryObject outside = HistoryFolder::add(QImage());
    outside.fileName = QStringLiteral("../escaped");

    HistoryPictures pictures;
    for (const auto& object : { missing, broken, outside }) {
        SCOPED_TRACE(object.fileName.toStdString());
        EXPECT_TRUE(pictureOf(pictures, object, QSize(175, 300)).isNull());
        // A failed decode leaves no cache entry either.
        EXPECT_TRUE(pictures.cached(object.fileName, QSize(175, 300)).isNull());
    }
}

TEST_F(HistoryPicturesTest, TheCacheStaysWithinItsBytesAndKeepsTheRecentPictures)
{
    // Each cell picture is 400 × 300 × 4 bytes, about 469 KiB: two fit in 1 MiB, three do not.
    QList<HistoryObject> objects;
    for (int index = 0; index < 5; ++index)
        objects.append(HistoryFolder::add(HistoryFolder::picture(Qt::gray, QSize(800, 600))));
    // The limit is passed in bytes.
    HistoryPictures pictures(1024 * 1024);
    for (const auto& object : objects) {
        EXPECT_FALSE(pictureOf(pictures, object, QSize(175, 300)).isNull());
        EXPECT_LE(pictures.cachedBytes(), 1024 * 1024);
    }
    EXPECT_FALSE(pictures.cached(objects.last().fileName, QSize(175, 300)).isNull());
    // The newest picture stays cached while the first one was dropped to stay under the limit.
    EXPECT_TRUE(pictures.cached(objects.first().fileName, QSize(175, 300)).isNull());
}

TEST_F(HistoryPicturesTest, ACellThatWentAwayBeforeItsTurnIsNotDecoded)
{
    const auto object = HistoryFolder::add(HistoryFolder::picture(Qt::red, QSize(800, 600)));
    HistoryPictures pictures;
    const auto gone = std::make_shared<std::atomic<bool>>(false);
    // With the flag false nothing is decoded, nothing is cached, and a null image is returned.
    EXPECT_TRUE(runTask(pictures.picture(object.fileName, QSize(175, 300), gone)).isNull());
    EXPECT_TRUE(pictures.cached(object.fileName, QSize(175, 300)).isNull());
}
