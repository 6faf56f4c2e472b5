/*
 * Loads each question screen in the OpenGL scene graph, saves its picture and checks pixels in it:
 * the app-coloured outline on the focused field, on the chosen card and on selected cells, the
 * blended fill of a selected cell, and the colour of a chosen swatch. Further tests sample an
 * outline's colour over time to show selections animate, and check that card pictures are drawn
 * with rounded corners. Each test loads the fonts and image provider first, show() replaces the
 * view and model, save() waits before grabbing, and TearDown fails on any collected warning.
 */
#include "support/HistoryFolder.h"
#include "support/QmlHarness.h"

#include "platform/Haptics.h"
#include "platform/UserDefaults.h"
#include "screens/genderpicker/GenderPickerViewModel.h"
#include "screens/itemspicker/ItemsPickerViewModel.h"
#include "screens/titleinput/TitleInputViewModel.h"
#include "services/Storage.h"
#include "ui/AssetCatalogue.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QDir>
#include <QSGRendererInterface>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"
#include "support/doubles/InMemoryUserDefaults.h"

namespace
{

// Pictures of the three question screens, drawn by the OpenGL scene graph with the
// application's fonts and pictures, for a person to look at.
class QuestionScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fonts and the image provider are registered before any view is loaded.
        ASSERT_TRUE(loadApplicationFonts());
        registerAssetImageProvider(harness.engine());
        Storage::setShared(
            std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
    }

    void TearDown() override
    {
        // View first, then the model it points at; warnings are checked last so any raised while
        // these are destroyed count too.
        delete view; // before its view model
        model.reset();
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
    }

    template <class Model> Model* show(const QByteArray& type, std::unique_ptr<Model> made)
    {
        Model* shown = made.get();
        // The old view goes before its model is replaced; as a QPointer it is null when nothing
        // was shown or it was already destroyed, and deleting null does nothing.
        delete view;
        model = std::move(made);
        // For "TitleInput" this imports Quendra.Screens.TitleInput and creates a TitleInputView.
        view = harness.load("import QtQuick\nimport Quendra.Screens." + type + "\n" + type + "View {}",
            { { QStringLiteral("viewModel"), QVariant::fromValue(shown) } });
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(QQuickTest::qWaitForPolish(&harness.window()));
        // The pictures must come from hardware rendering, not from the software scene graph.
        EXPECT_NE(harness.window().rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        return shown;
    }
    // Lets the press and selection animations end, then saves the window's picture.
    QImage save(const QString& name)
    {
        // A fixed 800 ms, the time the animations are given to end.
        QmlHarness::wait(800);
        QImage image = harness.window().grabWindow();
        // QUENDRA_SCREENSHOT_DIR when set, otherwise quendra-screenshots in the temporary folder.
        const QString folder = qEnvironmentVariable(
            "QUENDRA_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("quendra-screenshots")));
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(QDir(folder).filePath(name))) << name.toStdString();
        return image;
    }

    // The colour drawn at a point of `item`, in points from its top left corner.
    static QColor colourAt(const QImage& image, QQuickItem* item, QPointF point)
    {
        // Scene points times the device pixel ratio give image pixels: point (10, 5) at ratio 2
        // reads pixel (20, 10).
        return image.pixelColor((item->mapToScene(point) * image.devicePixelRatio()).toPoint());
    }

    static bool near(const QColor& found, const QColor& expected)
    {
        // Each of red, green and blue must be within 15; alpha is not compared.
        return std::abs(found.red() - expected.red()) < 16 && std::abs(found.green() - expected.green()) < 16
            && std::abs(found.blue() - expected.blue()) < 16;
    }

    // True when the top edge of `item`, a line of a point or two, is drawn in `expected`.
    static bool topEdgeIs(const QImage& image, QQuickItem* item, const QColor& expected)
    {
        // Samples the middle of the top edge at y 0 and y 1, since the line may land on either
        // pixel row.
        for (const qreal y : { 0.0, 1.0 }) {
            if (near(colourAt(image, item, QPointF(item->width() / 2, y)), expected))
                return true;
        }
        return false;
    }

    // The fill of a selected option: "app" at 0.12 over the background.
    static QColor selectedFill()
    {
        const QColor app = namedColor(ColorName::app);
        const QColor bg = namedColor(ColorName::bg);
        // Blends each channel by hand: over 255 and under 0 give qRound(30.6) = 31.
        const auto mix = [](int over, int under) { return qRound(0.12 * over + 0.88 * under); };
        return QColor(mix(app.red(), bg.red()), mix(app.green(), bg.green()), mix(app.blue(), bg.blue()));
    }

    WarningCollector warnings;
    QmlHarness harness { false };
    std::unique_ptr<QObject> model;
    QPointer<QQuickItem> view;
};

// Only the style id is set; the flow stays empty.
std::shared_ptr<GeneratorPayload> payloadForStyle(const QString& styleId)
{
    auto payload = std::make_shared<GeneratorPayload>();
    payload->style.id = styleId;
    return payload;
}

} // namespace

TEST_F(QuestionScreenshots, TitleInputInItsThreeVariants)
{
    const struct {
        const char* styleId;
        const char* file;
    } variants[]
        = { { "lego", "title-input-box.png" }, { "monster", "title-input-toy.png" }, { "jdm", "title-input-car.png" } };
    for (const auto& variant : variants) {
        SCOPED_TRACE(variant.file);
        auto made = std::make_unique<TitleInputViewModel>(payloadForStyle(QString::fromLatin1(variant.styleId)));
        made->setText(QStringLiteral("Captain Quendra"));
        made->selectCard(Card::card3);
        made->selectColor(ItemColor::purple);
        auto* shown = show("TitleInput", std::move(made));
        // The shown signal is emitted by hand, as no navigation shows the screen; the field's
        // focused outline is then expected in the picture.
        emit shown->shown();
        const QImage image = save(QString::fromLatin1(variant.file));

        auto* box = harness.find(QStringLiteral("fieldBox"), view);
        EXPECT_TRUE(topEdgeIs(image, box, namedColor(ColorName::app))) << "the focused field's outline";
        // Cards and colours are checked only for the styles that offer them; Card::card3 is
        // expected outlined on the item named card2 and not on card0.
        if (shown->offersCards()) {
            auto* chosen = harness.find(QStringLiteral("card2"), view);
            EXPECT_TRUE(topEdgeIs(image, chosen, namedColor(ColorName::app))) << "the chosen card's outline";
            EXPECT_FALSE(topEdgeIs(image, harness.find(QStringLiteral("card0"), view), namedColor(ColorName::app)));
        }
        if (shown->offersColors()) {
            auto* chosen = harness.find(QStringLiteral("color2"), view);
            // The swatch's centre is sampled and must be near this purple.
            EXPECT_TRUE(near(colourAt(image, chosen, QPointF(chosen->width() / 2, chosen->height() / 2)),
                QColor(QStringLiteral("#BF5BF3"))));
        }
    }
}

TEST_F(QuestionScreenshots, AttributePickerWithTwoItemsChosen)
{
    auto* picker = show("ItemsPicker", std::make_unique<ItemsPickerViewModel>(std::make_shared<GeneratorPayload>()));
    picker->toggleItem(AttributeItem::ghost);
    picker->toggleItem(AttributeItem::spider_web);
    const QImage image = save(QStringLiteral("attribute-picker.png"));

    for (const char* name : { "item_ghost", "item_spider_web", "item_pumpkin" }) {
        auto* cell = harness.find(QLatin1String(name), view);
        // Pumpkin is left unchosen, so both checks must come out false for it and true for the
        // other two.
        const bool chosen = qstrcmp(name, "item_pumpkin") != 0;
        // Read 20 points in from the left at half height, to sample the cell's fill.
        EXPECT_EQ(near(colourAt(image, cell, QPointF(20, cell->height() / 2)), selectedFill()), chosen) << name;
        EXPECT_EQ(topEdgeIs(image, cell, namedColor(ColorName::app)), chosen) << name;
    }
}

TEST_F(QuestionScreenshots, CharacterPickerWithAChoice)
{
    show("GenderPicker",
        std::make_unique<GenderPickerViewModel>(
            std::make_shared<GeneratorPayload>(), Storage::shared(), Haptics::shared()))
        ->selectGender(Gender::cat);
    const QImage image = save(QStringLiteral("character-picker.png"));

    for (const char* name : { "gender_cat", "gender_dog", "gender_female" }) {
        auto* cell = harness.find(QLatin1String(name), view);
        // Only the cat is chosen; dog and female must show neither the fill nor the outline.
        const bool chosen = qstrcmp(name, "gender_cat") == 0;
        EXPECT_EQ(near(colourAt(image, cell, QPointF(20, cell->height() / 2)), selectedFill()), chosen) << name;
        EXPECT_EQ(topEdgeIs(image, cell, namedColor(ColorName::app)), chosen) << name;
    }
}

namespace
{

// The outline colours an item goes through until it settles on `end`.
QList<QColor> outlineColours(QQuickItem* outline, const QColor& end)
{
    QList<QColor> seen;
    EXPECT_TRUE(QmlHarness::waitFor([&] {
        // Reads the border colour on each poll until it equals end; when it already equals end at
        // the first read, the list holds one colour.
        seen.append(outline->property("border").value<QObject*>()->property("color").value<QColor>());
        return seen.last() == end;
    })) << "the outline settles";
    return seen;
}

} // namespace

TEST_F(QuestionScreenshots, SelectionsFadeInWithTheDefaultAnimation)
{
    auto* characters = show("GenderPicker",
        std::make_unique<GenderPickerViewModel>(
            std::make_shared<GeneratorPayload>(), Storage::shared(), Haptics::shared()));
    auto* cell = harness.find(QStringLiteral("selectionBackground"), harness.find(QStringLiteral("gender_cat"), view));
    ASSERT_NE(cell, nullptr);
    characters->selectGender(Gender::cat);
    const auto characterSteps = outlineColours(cell, namedColor(ColorName::app));
    // At least four readings means the colour took several polls to reach the app colour rather
    // than jumping to it.
    EXPECT_GE(characterSteps.size(), 4) << "the character's outline fades in";

    auto* items = show("ItemsPicker", std::make_unique<ItemsPickerViewModel>(std::make_shared<GeneratorPayload>()));
    cell = harness.find(QStringLiteral("selectionBackground"), harness.find(QStringLiteral("item_ghost"), view));
    ASSERT_NE(cell, nullptr);
    items->toggleItem(AttributeItem::ghost);
    EXPECT_GE(outlineColours(cell, namedColor(ColorName::app)).size(), 4) << "the item's outline fades in";

    auto* titles = show("TitleInput", std::make_unique<TitleInputViewModel>(payloadForStyle(QStringLiteral("lego"))));
    auto* card = harness.find(QStringLiteral("outline"), harness.find(QStringLiteral("card3"), view));
    ASSERT_NE(card, nullptr);
    titles->selectCard(Card::card4);
    EXPECT_GE(outlineColours(card, namedColor(ColorName::app)).size(), 4) << "the card's outline fades in";
    // An unchosen card is drawn at less than 0.6 opacity.
    EXPECT_LT(harness.find(QStringLiteral("card0"), view)->opacity(), 0.6);

    // The monster style is loaded for its colour swatches.
    titles = show("TitleInput", std::make_unique<TitleInputViewModel>(payloadForStyle(QStringLiteral("monster"))));
    auto* swatch = harness.find(QStringLiteral("swatch"), harness.find(QStringLiteral("color3"), view));
    ASSERT_NE(swatch, nullptr);
    titles->selectColor(ItemColor::red);
    EXPECT_GE(outlineColours(swatch, namedColor(ColorName::app)).size(), 4) << "the colour's outline fades in";
}

TEST(TitleInputCards, ArePicturesClippedToTheirRoundedShape)
{
    // Blank assets are plain white squares, so only the view can round their corners.
    QmlHarness harness(true);
    // This test makes its own harness and store instead of using the fixture.
    Storage::setShared(
        std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
    TitleInputViewModel model(payloadForStyle(QStringLiteral("lego")));
    auto* view = harness.load("import QtQuick\nimport Quendra.Screens.TitleInput\nTitleInputView {}",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    ASSERT_NE(view, nullptr);
    auto* picture = harness.find(QStringLiteral("cardPicture"), harness.find(QStringLiteral("card0"), view));
    ASSERT_NE(picture, nullptr);
    // Waits until the card picture is laid out taller than 20 points, so there are corners to
    // sample.
    ASSERT_TRUE(QmlHarness::waitFor([&] { return picture->height() > 20; }));
    const QImage image = harness.saveScreenshot(QStringLiteral("title-input-card-corners.png"));
    const auto at = [&](QPointF point) { return picture->mapToScene(point); };
    // The centre shows the white asset while the corners at (1, 1) and one point in from the
    // bottom right show the background, so the corners are cut away.
    EXPECT_TRUE(QmlHarness::looksLike(image, at({ picture->width() / 2, picture->height() / 2 }), Qt::white));
    EXPECT_TRUE(QmlHarness::looksLike(image, at({ 1, 1 }), namedColor(ColorName::bg)));
    EXPECT_TRUE(
        QmlHarness::looksLike(image, at({ picture->width() - 1, picture->height() - 1 }), namedColor(ColorName::bg)));
    // Deleted before the model, a local that is destroyed at the end of the test.
    delete view;
}
