/*
 * Tests HistoryPictures, which reads a result file from the data folder and returns a picture
 * sized to a cell, caching what it decoded. pictureOf runs the asynchronous picture() call to
 * completion with its still-wanted flag set to true; cached() then reads the same request back
 * without decoding. The tests cover cropping and transparent corners; files that are missing,
 * undecodable or named outside the folder; the byte limit of the cache and which pictures it
 * keeps; and a request whose flag was cleared before its turn.
 */
#include "support/HistoryFolder.h"
#include "support/TaskRunner.h"

#include "screens/history/HistoryPictures.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace
{

class HistoryPicturesTest : public ::testing::Test
{
protected:
    // Each test starts from an empty history folder.
    void SetUp() override { HistoryFolder::clear(); }

    static QImage pictureOf(HistoryPictures& pictures, const HistoryPictures::Request& request)
    {
        // The shared flag marks the requesting cell as still wanting its picture; true lets the
        // decode go ahead.
        return runTask(pictures.picture(request, std::make_shared<std::atomic<bool>>(true)));
    }

    // Left half red, right half blue.
    static QImage halves(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        // The blue fill starts at width / 2 and spans the rest, so an odd width still leaves no
        // column unpainted.
        painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
        painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
        return image;
    }

    static bool near(QColor found, Qt::GlobalColor expected)
    {
        // Allows a difference of up to 23 per channel for JPEG loss and requires full opacity, so
        // a transparent corner pixel never counts as near.
        const QColor colour(expected);
        return std::abs(found.red() - colour.red()) < 24 && std::abs(found.green() - colour.green()) < 24
            && std::abs(found.blue() - colour.blue()) < 24 && found.alpha() == 255;
    }
};

} // namespace

TEST_F(HistoryPicturesTest, ACellPictureIsTheCentreOfTheResultAtTheCellsSizeWithRoundedCorners)
{
    const auto wide = HistoryFolder::add(halves(QSize(4000, 3000)));
    const auto tall = HistoryFolder::add(HistoryFolder::picture(Qt::green, QSize(600, 1200)));
    const auto small = HistoryFolder::add(HistoryFolder::picture(Qt::yellow, QSize(100, 80)));
    HistoryPictures pictures(HistoryFolder::dataFolder());
    for (const auto& object : { wide, tall, small }) {
        // The same cell size serves three shapes: wider than the cell, taller than it, and smaller
        // than it in both directions.
        const HistoryPictures::Request request { object.fileName, QSize(175, 300), 20 };
        const QImage picture = pictureOf(pictures, request);
        EXPECT_EQ(picture.size(), QSize(175, 300));
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "a rounded corner";
        EXPECT_EQ(qAlpha(picture.pixel(174, 299)), 0) << "a rounded corner";
        // The cache must hold the very image returned, compared by cache key rather than by equal
        // pixels.
        EXPECT_EQ(pictures.cached(request).cacheKey(), picture.cacheKey());
    }
    // The 4000 × 3000 picture is read at 400 × 300 and its middle 175 points kept: the
    // red half ends 87.5 points in.
    const QImage middle = pictures.cached({ wide.fileName, QSize(175, 300), 20 });
    // x = 40 lies well inside the red half and x = 135 well inside the blue, away from the 87.5
    // boundary where the halves blend.
    EXPECT_TRUE(near(middle.pixelColor(40, 150), Qt::red));
    EXPECT_TRUE(near(middle.pixelColor(135, 150), Qt::blue));
    // The 100 × 80 picture is smaller than the cell, yet the returned picture has the cell's size
    // and its centre is yellow.
    EXPECT_TRUE(near(pictures.cached({ small.fileName, QSize(175, 300), 20 }).pixelColor(87, 150), Qt::yellow));
}

TEST_F(HistoryPicturesTest, MissingUndecodableAndUnsafeFilesGiveNoPicture)
{
    // Added with a null image, so no file exists at its path.
    const auto missing = HistoryFolder::add(QImage());
    const auto broken = HistoryFolder::add(QImage());
    // broken gets a file whose bytes are not a picture.
    QFile file(HistoryFolder::filePath(broken));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a jpeg at all");
    file.close();
    // A name that leads out of the documents folder is refused even where a picture lies.
    HistoryFolder::picture(Qt::red).save(HistoryFolder::dataFolder().root() + QStringLiteral("/escaped.jpg"));
    // The record is a normal one; only its file name is changed to climb one level up, next to
    // where escaped.jpg was saved.
    HistoryObject outside = HistoryFolder::add(QImage());
    outside.fileName = QStringLiteral("../escaped");

    HistoryPictures pictures(HistoryFolder::dataFolder());
    for (const auto& object : { missing, broken, outside }) {
        SCOPED_TRACE(object.fileName.toStdString());
        const HistoryPictures::Request request { object.fileName, QSize(175, 300), 20 };
        EXPECT_TRUE(pictureOf(pictures, request).isNull());
        // A failed read leaves nothing in the cache.
        EXPECT_TRUE(pictures.cached(request).isNull());
    }
}

TEST_F(HistoryPicturesTest, TheCacheStaysWithinItsBytesAndKeepsTheRecentPictures)
{
    // Each cell picture is 400 × 300 × 4 bytes, about 469 KiB: two fit in 1 MiB, three do not.
    QList<HistoryPictures::Request> requests;
    for (int index = 0; index < 5; ++index)
        requests.append({ HistoryFolder::add(HistoryFolder::picture(Qt::gray)).fileName, QSize(400, 300), 0 });
    // The second argument caps the cache at 1 MiB.
    HistoryPictures pictures(HistoryFolder::dataFolder(), 1024 * 1024);
    for (const auto& request : requests) {
        EXPECT_FALSE(pictureOf(pictures, request).isNull());
        // Checked after every insertion, so the cap must hold at each step and not only at the
        // end.
        EXPECT_LE(pictures.cachedBytes(), 1024 * 1024);
    }
    // With room for two pictures, only the last two of the five can remain: the latest is kept and
    // the first has been let go.
    EXPECT_FALSE(pictures.cached(requests.last()).isNull());
    EXPECT_TRUE(pictures.cached(requests.first()).isNull());
}

TEST_F(HistoryPicturesTest, ACellThatWentAwayBeforeItsTurnIsNotDecoded)
{
    const HistoryPictures::Request request {
        HistoryFolder::add(HistoryFolder::picture(Qt::red, QSize(800, 600))).fileName, QSize(175, 300), 20
    };
    HistoryPictures pictures(HistoryFolder::dataFolder());
    // A flag that is already false marks the cell as gone before the task runs.
    const auto gone = std::make_shared<std::atomic<bool>>(false);
    // The task gives a null image, and nothing for the request is left in the cache.
    EXPECT_TRUE(runTask(pictures.picture(request, gone)).isNull());
    EXPECT_TRUE(pictures.cached(request).isNull());
}
