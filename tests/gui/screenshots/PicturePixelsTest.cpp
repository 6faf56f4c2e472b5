/*
 * Checks that ImagePicture draws its picture from a decoded image or from encoded PNG bytes, in a
 * suite run once for each. The picture's size is reported, it becomes ready, and a screenshot
 * shows its halves unmirrored. After being taken out of the window and put back, the same checks
 * pass. A hidden picture is not ready until shown. encodedImage rejects bytes that are not a
 * picture and decodes at an asked size.
 */
#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include "models/EncodedImage.h"
#include "models/UploadEncoding.h"

#include <QPainter>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

// Red on the left half, blue on the right: a picture drawn mirrored or not at all shows it.
QImage halves()
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The temporary painter ends with this statement, before the image is returned.
    QPainter(&image).fillRect(0, 0, 200, 200, Qt::red);
    return image;
}

struct PictureCase {
    const char* name;
    const char* property;
    QVariant picture;
};

// Lets gtest print a case by its name.
void PrintTo(const PictureCase& pictureCase, std::ostream* out)
{
    *out << pictureCase.name;
}

class PicturePixels : public ::testing::TestWithParam<PictureCase>
{
};

// The picture's two halves, shown 200 by 100 points at (20, 20) on white.
bool showsHalves(QmlHarness& harness, const QString& shotName)
{
    const QImage shot = harness.saveScreenshot(shotName, 200);
    // The 400×200 picture fills 200×100 points at (20,20), so its left half spans x 20 to 120 and
    // its right half 120 to 220. Point 60 must be red and 180 blue, and 240, right of the picture,
    // must be white.
    return QmlHarness::looksLike(shot, { 60, 70 }, Qt::red, 24)
        && QmlHarness::looksLike(shot, { 180, 70 }, Qt::blue, 24)
        && QmlHarness::looksLike(shot, { 240, 70 }, Qt::white, 8);
}

} // namespace

// The picture is drawn from a texture alone once it is on screen; taken out of the window and
// put back, it is drawn again.
TEST_P(PicturePixels, IsDrawnAndDrawnAgainAfterLeavingTheWindow)
{
    QmlHarness harness;
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        Rectangle {
            width: 390; height: 844; color: "white"
            ImagePicture { objectName: "picture"; x: 20; y: 20; width: 200; height: 100 }
        })");
    ASSERT_NE(view, nullptr);
    auto* picture = harness.find(QStringLiteral("picture"), view);
    // Sets either "image" or "encodedImage", as the case names.
    picture->setProperty(GetParam().property, GetParam().picture);
    // pictureSize is the picture's own 400×200, not the 200×100 it is shown at.
    EXPECT_EQ(picture->property("pictureSize").toSizeF(), QSizeF(400, 200));
    ASSERT_TRUE(QmlHarness::waitFor([&] { return picture->property("ready").toBool(); }));
    EXPECT_TRUE(showsHalves(harness, QStringLiteral("picture-%1.png").arg(QLatin1String(GetParam().name))));

    // With no parent item the picture leaves the window for 100 ms.
    picture->setParentItem(nullptr);
    QmlHarness::wait(100);
    picture->setParentItem(view);
    ASSERT_TRUE(QmlHarness::waitFor([&] { return picture->property("ready").toBool(); }));
    EXPECT_TRUE(showsHalves(harness, QStringLiteral("picture-%1-again.png").arg(QLatin1String(GetParam().name))));
}

// A hidden picture is not drawn, so it is made only once it is shown.
TEST(HiddenPicture, IsMadeWhenShown)
{
    QmlHarness harness;
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        Rectangle {
            width: 390; height: 844; color: "white"
            ImagePicture { objectName: "picture"; x: 20; y: 20; width: 200; height: 100; visible: false }
        })");
    ASSERT_NE(view, nullptr);
    auto* picture = harness.find(QStringLiteral("picture"), view);
    picture->setProperty("image", halves());
    // After 300 ms hidden, the picture is still not ready.
    QmlHarness::wait(300);
    EXPECT_FALSE(picture->property("ready").toBool());

    picture->setVisible(true);
    ASSERT_TRUE(QmlHarness::waitFor([&] { return picture->property("ready").toBool(); }));
    EXPECT_TRUE(showsHalves(harness, QStringLiteral("picture-shown.png")));
}

INSTANTIATE_TEST_SUITE_P(Pictures, PicturePixels,
    ::testing::Values(PictureCase { "decoded", "image", QVariant::fromValue(halves()) },
        PictureCase { "encoded", "encodedImage", QVariant::fromValue(encodedImage(pngData(halves()))) }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodedImage, IsCheckedOnceAndDecodedAtTheAskedSize)
{
    // Bytes that are not a picture give a null result.
    EXPECT_TRUE(encodedImage(QByteArray("not a picture")).isNull());
    const EncodedImage picture = encodedImage(pngData(halves()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size, QSize(400, 200));
    const QImage small = decodedImage(picture, QSize(40, 20));
    EXPECT_EQ(small.size(), QSize(40, 20));
    EXPECT_EQ(small.devicePixelRatio(), 1.0);
    // In the 40×20 copy, x 5 lies in the red half and x 35 in the blue.
    EXPECT_EQ(QColor(small.pixel(5, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(small.pixel(35, 10)), QColor(Qt::blue));
}
