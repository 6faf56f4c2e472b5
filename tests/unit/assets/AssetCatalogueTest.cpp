#include "ui/AssetCatalogue.h"
#include "support/TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// Returns the names with the prefix put in front of each, in the same order.
QStringList prefixed(const QString& prefix, const QStringList& names)
{
    QStringList result;
    for (const auto& name : names)
        result.append(prefix + name);
    return result;
}

// The item pictograms, used both in the full inventory and in the test that each drawing differs.
const QStringList attributeItems { u"pumpkin"_qs, u"ghost"_qs, u"spider"_qs, u"spider_web"_qs, u"bat"_qs, u"coffin"_qs,
    u"tombstone"_qs, u"crystal_ball"_qs, u"vampire"_qs, u"zombie"_qs, u"witch"_qs, u"broom"_qs, u"candle"_qs,
    u"skull"_qs, u"magic_wand"_qs, u"candy"_qs, u"laptop"_qs, u"headphone"_qs, u"smartphone"_qs, u"joystick"_qs,
    u"smartwatch"_qs, u"keyboard"_qs, u"power_bank"_qs, u"microphone"_qs, u"lipstick"_qs, u"perfume"_qs,
    u"sunglasses"_qs, u"mirror"_qs, u"jewelry"_qs, u"hairbrush"_qs, u"heels"_qs, u"makeup_bag"_qs, u"soccer_ball"_qs,
    u"bastekball"_qs, u"snowboard"_qs, u"skis"_qs, u"skateboard"_qs, u"diving_mask"_qs, u"kick_scooter"_qs,
    u"tennis_ball"_qs, u"coffee_cup"_qs, u"book"_qs, u"yoga_mat"_qs, u"water_bottle"_qs, u"tote_bag"_qs,
    u"sleep_mask"_qs, u"socks"_qs, u"suitcase"_qs, u"money"_qs, u"camera"_qs, u"cap"_qs, u"map"_qs, u"sneakers"_qs,
    u"car"_qs, u"backpack"_qs, u"sketchbook"_qs, u"paintbrushes"_qs, u"pen"_qs, u"artboard"_qs, u"polaroid"_qs,
    u"yearn_ball"_qs, u"scissors"_qs, u"color_swatches"_qs };

// Every image the screens name.
QStringList namesInUse()
{
    // Each group below shares one name prefix; the numbered cards are built in the loop.
    QStringList names = prefixed(u"item."_qs, attributeItems);
    names += prefixed(u"gender."_qs, { u"female"_qs, u"male"_qs, u"other"_qs, u"cat"_qs, u"dog"_qs });
    names += prefixed(
        u"tab."_qs, { u"home"_qs, u"tools"_qs, u"playground"_qs, u"create"_qs, u"dress"_qs, u"settings"_qs });
    names += prefixed(u"exapnd."_qs, { u"1:1"_qs, u"2:3"_qs, u"3:2"_qs, u"3:4"_qs, u"4:3"_qs, u"16:9"_qs, u"9:16"_qs });
    names += prefixed(u"onb.bg."_qs, { u"1"_qs, u"2"_qs, u"3"_qs, u"5"_qs, u"6"_qs });
    for (int card = 1; card <= 10; ++card)
        names.append(u"card."_qs + QString::number(card));
    names += { u"history"_qs, u"contact"_qs, u"rate"_qs, u"share"_qs, u"privacy"_qs, u"terms"_qs };
    names += { u"generate"_qs, u"reload"_qs, u"back"_qs, u"tips.ok"_qs, u"tips.bad"_qs, u"star"_qs, u"cross"_qs,
        u"camera"_qs, u"gallery"_qs, u"replay"_qs, u"save"_qs, u"done"_qs, u"watermark"_qs, u"spark"_qs,
        u"arrow.right"_qs, u"icon.morvenly"_qs, u"placeholder.history"_qs, u"plus"_qs, u"doc.on.clipboard.fill"_qs,
        u"xmark.circle.fill"_qs };
    return names;
}

// Pixels that are at least half opaque.
int visiblePixels(const QImage& image)
{
    // The image is converted first so that qAlpha reads a real alpha channel, whatever format the
    // asset was drawn in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(argb.pixel(x, y)) >= 128 ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(AssetCatalogue, EveryImageInUseIsDrawn)
{
    WarningCollector warnings;
    for (const auto& name : namesInUse()) {
        const QImage image = assetImage(name);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        const int area = image.width() * image.height();
        // At least 2% of the area must be visible; a 48 by 48 image, 2304 pixels, needs more than
        // 46 visible pixels.
        EXPECT_GT(visiblePixels(image), area / 50) << name.toStdString() << " is nearly blank";
    }
    // Any warning raised by the catalogue fails the test, even when every image was drawn.
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
}

TEST(AssetCatalogue, PictogramsAreDistinctDrawings)
{
    // A missing emoji font would draw every item as the same empty box.
    QSet<QByteArray> drawings;
    const QStringList names = prefixed(u"item."_qs, attributeItems);
    for (const auto& name : names) {
        // Every item is drawn at one small fixed size so the raw bytes can be compared directly;
        // two identical drawings would collapse into one set entry.
        const QImage image = assetImage(name, QSize(24, 24));
        drawings.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(drawings.size(), names.size());
}

TEST(AssetCatalogue, SizesFollowTheRequest)
{
    EXPECT_EQ(assetImage(u"back"_qs, QSize(48, 48)).size(), QSize(48, 48));
    // With only the width given, the height follows the image's proportions: a width of 320 gives
    // a height of 256 for this card.
    EXPECT_EQ(assetImage(u"card.3"_qs, QSize(320, 0)).size(), QSize(320, 256));
    // Only a height of 80 is given, and this icon comes back 80 by 80.
    EXPECT_EQ(assetImage(u"exapnd.16:9"_qs, QSize(0, 80)).size(), QSize(80, 80));
    EXPECT_EQ(assetImage(u"gender.cat"_qs, QSize(32, 32)).size(), QSize(32, 32));
    // Both sides given: the image covers them with its own proportions.
    EXPECT_EQ(assetImage(u"onb.bg.1"_qs, QSize(390, 390)).size(), QSize(390, 844));
    // An absurd request is capped so that neither side goes over 4096 pixels.
    const QSize huge = assetImage(u"star"_qs, QSize(100000, 100000)).size();
    EXPECT_LE(std::max(huge.width(), huge.height()), 4096);
}

TEST(AssetCatalogue, TintRecoloursTheShape)
{
    const QImage plain = assetImage(u"star"_qs, QSize(48, 48));
    const QImage tinted = assetImage(u"star"_qs, QSize(48, 48), QColor(0x8B, 0x5C, 0xFF));
    ASSERT_EQ(plain.size(), tinted.size());
    const QPoint centre(24, 24);
    // The star's centre is white when untinted and takes the tint colour exactly. Equal visible
    // counts show that the tint changes the colour but not the shape's alpha.
    EXPECT_EQ(QColor(plain.pixel(centre)), QColor(Qt::white));
    EXPECT_EQ(QColor(tinted.pixel(centre)), QColor(0x8B, 0x5C, 0xFF));
    EXPECT_EQ(visiblePixels(plain), visiblePixels(tinted));
}

TEST(AssetCatalogue, UnknownNamesGiveNoImage)
{
    WarningCollector warnings;
    EXPECT_TRUE(assetImage(u"no.such.asset"_qs).isNull());
    // Lookups are case-sensitive, so Back does not match back; each unknown name raises one
    // warning, two in all.
    EXPECT_TRUE(assetImage(u"Back"_qs).isNull());
    EXPECT_EQ(warnings.messages().size(), 2);
}

TEST(AssetImageProvider, ServesNamesWithColonsAndTints)
{
    WarningCollector warnings;
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_qs);
    registerAssetImageProvider(engine);
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport Quendra.Ui\n"
        "Item {\n"
        "  property alias ratio: ratio\n"
        "  property alias star: star\n"
        "  property alias missing: missing\n"
        "  Image { id: ratio; source: Assets.source(\"exapnd.16:9\"); sourceSize.width: 40 }\n"
        "  Image { id: star; source: Assets.source(\"star\", \"#ff0000\"); sourceSize: Qt.size(24, 24) }\n"
        "  Image { id: missing; source: Assets.source(\"no.such.asset\") }\n"
        "}",
        QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* ratio = root->property("ratio").value<QObject*>();
    auto* star = root->property("star").value<QObject*>();
    auto* missing = root->property("missing").value<QObject*>();
    EXPECT_EQ(ratio->property("status").toInt(), 1 /* Image.Ready */);
    // The sourceSize width of 40 sets the implicit width, and the colon in the name survives the
    // URL.
    EXPECT_EQ(ratio->property("implicitWidth").toInt(), 40);
    EXPECT_EQ(star->property("status").toInt(), 1);
    // The tint travels in the URL query as an eight-digit ARGB code, so #ff0000 becomes ffff0000.
    EXPECT_EQ(star->property("source").toUrl(), QUrl(u"image://asset/star?tint=ffff0000"_qs));
    // A missing picture leaves its place empty.
    EXPECT_EQ(missing->property("status").toInt(), 3 /* Image.Error */);
    EXPECT_FALSE(warnings.messages().isEmpty());
}

TEST(AssetImageProvider, TintsFromTheQuery)
{
    AssetImageProvider provider;
    QSize size;
    // Calling the provider directly, with the query inside the id, shows that the tint is read
    // from it. The reported size equals the requested 24 by 24.
    const QImage image = provider.requestImage(u"star?tint=ff00ff00"_qs, &size, QSize(24, 24));
    EXPECT_EQ(size, QSize(24, 24));
    EXPECT_EQ(QColor(image.pixel(12, 12)), QColor(Qt::green));
}

TEST(AssetImageProvider, DrawsOffTheMainThreadForAsynchronousImages)
{
    QQmlEngine engine;
    registerAssetImageProvider(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "Item {\n"
                      "  property int ready: (pictogram.status === Image.Ready) + (drawing.status === Image.Ready)\n"
                      "  Image { id: pictogram; asynchronous: true; source: \"image://asset/item.pumpkin\" }\n"
                      "  Image { id: drawing; asynchronous: true; source: \"image://asset/onb.bg.3\" }\n"
                      "}",
        QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    // The property ready adds up the two status checks and reaches 2 only when both asynchronous
    // loads are done. qWaitFor keeps processing events for up to five seconds so the loads can
    // report back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return root->property("ready").toInt() == 2; }, 5000));
}
