/*
 * Renders the creation and outfit pages in a real window, saves screenshots and checks their
 * pixels, accessible names and mouse-wheel scrolling. Before each test the fixture turns
 * accessibility on, loads the application fonts, registers the asset image provider and gives
 * Storage in-memory settings. Each test builds its view model, loads the view with it as
 * viewModel, fills it by putting generated photos on the clipboard and calling the model's paste,
 * and waits until the model holds the new image. Points are then sampled in the screenshot at
 * positions mapped from named items, and the view is deleted before the model leaves scope.
 */
#include "support/AccessibleTree.h"
#include "support/HistoryFolder.h"
#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include "platform/UserDefaults.h"
#include "screens/aicreate/AICreateViewModel.h"
#include "screens/aidress/AIDressViewModel.h"
#include "services/Storage.h"
#include "ui/AssetCatalogue.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QSGRendererInterface>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"
#include "support/doubles/InMemoryUserDefaults.h"

namespace
{

// A photo-like picture: a diagonal gradient with a disc.
QImage photo(QColor from, QColor to, QSize size = { 600, 800 })
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // The gradient runs from the top-left corner to the bottom-right one.
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    // Translucent white, so the gradient still shows through the disc.
    painter.setBrush(QColor(255, 255, 255, 160));
    painter.setPen(Qt::NoPen);
    // The disc is centred at a third of the height with a radius of a fifth of the width: for 600
    // by 800 that is centre (300, 266), radius 120.
    painter.drawEllipse(QPoint(size.width() / 2, size.height() / 3), size.width() / 5, size.width() / 5);
    return image;
}

// The waiting step is passed in, so each caller pastes and waits on its own model's state after
// the clipboard holds the image.
template <class Wait> void pasteInto(const QImage& image, Wait ready)
{
    QGuiApplication::clipboard()->setImage(image);
    ready();
}

class PagesScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        activateAccessibility();
        ASSERT_TRUE(loadApplicationFonts());
        registerAssetImageProvider(harness.engine());
        Storage::setShared(
            std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
    }

    QQuickItem* show(const char* qml, QObject* model)
    {
        return harness.load(qml, { { QStringLiteral("viewModel"), QVariant::fromValue(model) } });
    }

    QmlHarness harness { false };
};

} // namespace

TEST_F(PagesScreenshots, CreatePageEmptyAndFilled)
{
    AICreateViewModel model(nullptr);
    auto* view = show(R"(
        import QtQuick
        import Quendra.Screens.AICreate
        AICreateView {})",
        &model);
    ASSERT_NE(view, nullptr);
    // Screenshots must come from a hardware graphics API, not the software renderer.
    EXPECT_NE(harness.window().rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    const QImage empty = harness.saveScreenshot(QStringLiteral("create-empty.png"));
    EXPECT_TRUE(QmlHarness::looksLike(empty, QPointF(195, 830), namedColor(ColorName::bg)));
    // The add buttons keep their own height: the page shows right below them.
    auto* select = harness.find(QStringLiteral("selectImageButton"), view);
    ASSERT_NE(select, nullptr);
    EXPECT_DOUBLE_EQ(select->height(), select->implicitHeight());
    // Halfway down the button, 12 px in, must differ from the background (tolerance 4), while 4 px
    // below its bottom edge must be background: the button is not stretched down the page.
    EXPECT_FALSE(
        QmlHarness::looksLike(empty, select->mapToScene({ 12, select->height() / 2 }), namedColor(ColorName::bg), 4));
    EXPECT_TRUE(
        QmlHarness::looksLike(empty, select->mapToScene({ 12, select->height() + 4 }), namedColor(ColorName::bg)));

    const QList<std::pair<QColor, QColor>> photos { { "#7a4cff", "#ff6fa8" }, { "#1e8f6a", "#d7f06b" },
        { "#ff9a3c", "#5a2a0c" } };
    // Each paste must raise the count by exactly one from its value before, so three pastes give
    // three thumbnails.
    for (const auto& [from, to] : photos) {
        const int before = model.imageCount();
        pasteInto(photo(from, to), [&] {
            model.pasteImage();
            // A failing ASSERT inside a lambda returns from the lambda only; the failure is
            // recorded but the test goes on.
            ASSERT_TRUE(QmlHarness::waitFor([&] { return model.imageCount() == before + 1; }));
        });
    }
    model.setPrompt(QStringLiteral("Replace the sky with sunset and add warm light on the faces"));
    const QImage filled = harness.saveScreenshot(QStringLiteral("create-filled.png"));
    auto* thumbnail = harness.find(QStringLiteral("thumbnail0"), view);
    ASSERT_NE(thumbnail, nullptr);
    // The thumbnail shows the photo, not the page's background.
    const QPointF centre = thumbnail->mapToScene({ 50, 80 });
    EXPECT_FALSE(QmlHarness::looksLike(filled, centre, namedColor(ColorName::bg)));
    // Deleted here so the view goes before the model it binds to.
    delete view;
}

TEST_F(PagesScreenshots, OutfitPageEmptyAndFilled)
{
    AIDressViewModel model(nullptr);
    auto* view = show(R"(
        import QtQuick
        import Quendra.Screens.AIDress
        AIDressView {})",
        &model);
    ASSERT_NE(view, nullptr);
    const QImage empty = harness.saveScreenshot(QStringLiteral("outfit-empty.png"));
    const QStringList shown = accessibleNames(&harness.window());
    for (const QString& name :
        { QStringLiteral("Outfit"), QStringLiteral("1. Select your photo and the clothes to try on"),
            QStringLiteral("Your photo"), QStringLiteral("Clothes photo") })
        EXPECT_TRUE(shown.contains(name)) << name.toStdString() << " missing from\n" << shown.join(u'\n').toStdString();
    for (const char* drawn : { "slotsTitle", "personalSlot", "clothesSlot", "generateButton" }) {
        auto* item = harness.find(QString::fromLatin1(drawn), view);
        ASSERT_NE(item, nullptr) << drawn;
        // drawsOver requires each named item to paint something other than the background in the
        // empty screenshot.
        EXPECT_TRUE(QmlHarness::drawsOver(empty, item, namedColor(ColorName::bg))) << drawn << " is not drawn";
    }

    pasteInto(photo("#3d5afe", "#00e5ff"), [&] {
        // true fills the personal slot and false the clothes slot, as the awaited predicates show.
        model.pasteImage(true);
        ASSERT_TRUE(QmlHarness::waitFor([&] { return model.hasPersonalImage(); }));
    });
    // A landscape 800 by 600 clothes photo, unlike the portrait default.
    pasteInto(photo("#c62828", "#ffd54f", { 800, 600 }), [&] {
        model.pasteImage(false);
        ASSERT_TRUE(QmlHarness::waitFor([&] { return model.hasClothesImage(); }));
    });
    const QImage filled = harness.saveScreenshot(QStringLiteral("outfit-filled.png"));
    auto* slot = harness.find(QStringLiteral("personalSlot"), view);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(QmlHarness::looksLike(filled, slot->mapToScene({ 10, 140 }), namedColor(ColorName::bg)));
    delete view;
}

TEST_F(PagesScreenshots, TheCreatePhotoStripTurnsWithTheMouseWheel)
{
    AICreateViewModel model(nullptr);
    auto* view = show(R"(
        import QtQuick
        import Quendra.Screens.AICreate
        AICreateView {})",
        &model);
    ASSERT_NE(view, nullptr);
    // Hues 0, 60, 120, 180 and 240 make five distinct photos, enough to make the strip wider than
    // its view.
    for (int index = 0; index < 5; ++index) {
        pasteInto(photo(QColor::fromHsv(index * 60, 200, 200), Qt::black), [&] {
            model.pasteImage();
            ASSERT_TRUE(QmlHarness::waitFor([&] { return model.imageCount() == index + 1; }));
        });
    }
    auto* strip = harness.find(QStringLiteral("photoStrip"), view);
    auto* page = harness.find(QStringLiteral("scroller"), view);
    // Until the strip's content is wider than the strip there is nothing to scroll sideways.
    ASSERT_TRUE(QmlHarness::waitFor([&] { return strip->property("contentWidth").toReal() > strip->width(); }));
    const QPointF over = strip->mapToScene({ strip->width() / 2, strip->height() / 2 });
    const qreal pageBefore = page->property("contentY").toReal();
    for (int notch = 0; notch < 8; ++notch) {
        // An angle delta of (0, -120) is one standard downward wheel notch; eight of them go to
        // the window at the centre of the strip.
        QWheelEvent wheel(
            over, over, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&harness.window(), &wheel);
    }
    // A vertical wheel over the strip must move the strip sideways, and the outer page must not
    // take the events.
    EXPECT_GT(strip->property("contentX").toReal(), 100);
    EXPECT_EQ(page->property("contentY").toReal(), pageBefore) << "the page stays where it is";
    harness.saveScreenshot(QStringLiteral("create-strip-turned.png"));
    auto* last = harness.find(QStringLiteral("thumbnail4"), view);
    EXPECT_LE(last->mapToScene({ 100, 0 }).x(), 390) << "the last photo has come into view";
    delete view;
}
