/*
 * Tests the title-input screen at two levels: the view model alone, built on a payload for a given
 * style id, and the loaded screen driven by clicks and keys through the harness. The style id
 * picks one of three kinds (car, toy or box), which sets the bar title and the texts, and decides
 * whether cards or colours are offered. Continue needs text and, for boxes and toys, a choice.
 * Choices go into the shared payload at once, while the title is written only by an enabled
 * Continue. The view fixture keeps the payload and the view model alive as members and deletes the
 * view before them.
 */
#include "ScreenChecks.h"
#include "support/QmlHarness.h"

#include "screens/titleinput/TitleInputViewModel.h"
#include "ui/Colors.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

// Builds a fresh payload with only the style id set, so every other field keeps its default; the
// tests read an empty optional there as nothing chosen yet.
std::shared_ptr<GeneratorPayload> payloadForStyle(const QString& styleId)
{
    auto payload = std::make_shared<GeneratorPayload>();
    payload->style.id = styleId;
    return payload;
}

class TitleInputView : public QmlViewTest
{
protected:
    // Loads the screen with the view model as its viewModel property, then waits for polish so
    // sizes and positions are settled before a test reads them. The EXPECT reports a failed wait
    // but still returns the view, so callers only assert that it is not null.
    QQuickItem* show(const QString& styleId)
    {
        payload = payloadForStyle(styleId);
        model = std::make_unique<TitleInputViewModel>(payload);
        view = harness.load(R"(
            import QtQuick
            import Quendra.Screens.TitleInput
            TitleInputView {})",
            { { QStringLiteral("viewModel"), QVariant::fromValue(model.get()) } });
        EXPECT_TRUE(QQuickTest::qWaitForPolish(&harness.window()));
        return view;
    }

    // The view is handed a raw pointer to the view model, so it is deleted here, before the
    // fixture's members release the view model.
    void TearDown() override
    {
        delete view; // before its view model
        QmlViewTest::TearDown();
    }

    QQuickItem* item(const QString& name) { return harness.find(name); }
    // Taps an item by objectName, first scrolling the flickable named scroller so the target is on
    // screen and not hidden below the fold.
    void tap(const QString& name) { scrollAndClick(harness, item(QStringLiteral("scroller")), item(name)); }

    // Shared with the view model, so tests can read the choices the screen wrote into it.
    std::shared_ptr<GeneratorPayload> payload;
    std::unique_ptr<TitleInputViewModel> model;
    QQuickItem* view = nullptr;
};

} // namespace

// Only the exact ids listed as car or toy map to those kinds; a differently cased id, a similar
// name or an empty id all fall back to box. Cards come with box only and colours with toy only.
TEST(TitleInputViewModel, VariantFollowsTheKindOfTheStyle)
{
    const struct {
        const char* styleId;
        TitleInputSource source;
        const char* barTitle;
        const char* heading;
        const char* subtitle;
    } cases[] = {
        { "fireWheels", TitleInputSource::car, "Car", "What should we write on your box?",
            "This will go on your box — make it yours" },
        { "jdm", TitleInputSource::car, "Car", "What should we write on your box?",
            "This will go on your box — make it yours" },
        { "collectionCar", TitleInputSource::car, "Car", "What should we write on your box?",
            "This will go on your box — make it yours" },
        { "monster", TitleInputSource::toy, "Toy", "What should we call your Toy?",
            "Give your Toy a special nickname" },
        { "lego", TitleInputSource::box, "Box", "What should we write on your box?",
            "This will go on your box — make it yours" },
        { "box", TitleInputSource::box, "Box", "What should we write on your box?",
            "This will go on your box — make it yours" },
        { "Monster", TitleInputSource::box, "Box", "What should we write on your box?",
            "This will go on your box — make it yours" },
        { "racingCar", TitleInputSource::box, "Box", "What should we write on your box?",
            "This will go on your box — make it yours" },
        { "", TitleInputSource::box, "Box", "What should we write on your box?",
            "This will go on your box — make it yours" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.styleId);
        const TitleInputViewModel model(payloadForStyle(QString::fromUtf8(entry.styleId)));
        EXPECT_EQ(model.source(), entry.source);
        EXPECT_EQ(model.barTitle(), QString::fromUtf8(entry.barTitle));
        EXPECT_EQ(model.heading(), QString::fromUtf8(entry.heading));
        EXPECT_EQ(model.subtitle(), QString::fromUtf8(entry.subtitle));
        EXPECT_EQ(model.offersCards(), entry.source == TitleInputSource::box);
        EXPECT_EQ(model.offersColors(), entry.source == TitleInputSource::toy);
    }
}

// Every model starts disabled; then text is set and at most one choice is made. A single space
// counts as text. For box and toy, text alone or a choice alone leaves Continue disabled, while a
// car needs no choice.
TEST(TitleInputViewModel, ContinueNeedsATextAndForBoxesAndToysAChoice)
{
    const struct {
        const char* styleId;
        const char* text;
        std::optional<Card> card;
        std::optional<ItemColor> color;
        bool disabled;
    } cases[] = {
        { "jdm", "", {}, {}, true },
        { "jdm", "a", {}, {}, false },
        { "jdm", " ", {}, {}, false },
        { "lego", "", Card::card2, {}, true },
        { "lego", "Bob", {}, {}, true },
        { "lego", "Bob", Card::card2, {}, false },
        { "lego", "   ", Card::card10, {}, false },
        { "monster", "", {}, ItemColor::red, true },
        { "monster", "Rex", {}, {}, true },
        { "monster", "Rex", {}, ItemColor::red, false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.styleId) + " '" + entry.text + "'");
        TitleInputViewModel model(payloadForStyle(QString::fromUtf8(entry.styleId)));
        EXPECT_TRUE(model.isContinueDisabled());
        model.setText(QString::fromUtf8(entry.text));
        if (entry.card)
            model.selectCard(*entry.card);
        if (entry.color)
            model.selectColor(*entry.color);
        EXPECT_EQ(model.isContinueDisabled(), entry.disabled);
    }
}

// Selecting a card writes it straight into the payload, and a later choice replaces it.
TEST(TitleInputViewModel, ChoicesReachThePayloadAtTheTapAndTheTitleAtContinue)
{
    auto payload = payloadForStyle(QStringLiteral("lego"));
    TitleInputViewModel model(payload);
    model.selectCard(Card::card3);
    EXPECT_EQ(payload->card, Card::card3);
    model.selectCard(Card::card7);
    EXPECT_EQ(payload->card, Card::card7);
    EXPECT_EQ(model.selectedBox(), Card::card7);

    // The input is two spaces, 29 bear emoji and an x, 31 characters when each emoji counts as
    // one. The expected title is the first thirty of them: the two untrimmed spaces and 28 of the
    // bears.
    const QString typed = QStringLiteral("  ") + QStringLiteral("🧸").repeated(29) + QStringLiteral("x");
    model.setText(typed);
    EXPECT_EQ(payload->title, std::nullopt) << "the title waits for Continue";
    model.continueTapped();
    EXPECT_EQ(payload->title, QStringLiteral("  ") + QStringLiteral("🧸").repeated(28));

    model.setText(QStringLiteral("Short"));
    model.continueTapped();
    EXPECT_EQ(payload->title, QStringLiteral("Short")) << "each Continue writes the title again";

    // A toy's colour goes into its own payload and leaves the card unset.
    auto toyPayload = payloadForStyle(QStringLiteral("monster"));
    TitleInputViewModel toy(toyPayload);
    toy.selectColor(ItemColor::aqua);
    EXPECT_EQ(toyPayload->itemColor, ItemColor::aqua);
    EXPECT_EQ(toyPayload->card, std::nullopt);
}

// QAbstractItemModelTester in fatal mode checks both lists against the item-model rules for as
// long as it lives, aborting on any broken rule.
TEST(TitleInputViewModel, ChoiceListsShowTheSelectionAndDimTheRest)
{
    TitleInputViewModel model(payloadForStyle(QStringLiteral("lego")));
    QAbstractItemModelTester cardTester(model.cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester colorTester(model.colors(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.cards()->rowCount(), 10);
    ASSERT_EQ(model.colors()->rowCount(), 8);
    const auto flag = [](ChoiceListModel* list, int row, ChoiceListModel::Role role) {
        return list->data(list->index(row), role).toBool();
    };
    // Before any choice is made, nothing is dimmed.
    EXPECT_FALSE(flag(model.cards(), 0, ChoiceListModel::DimmedRole));

    // A tap goes through the view model, which reports the choice back.
    model.cards()->setData(model.cards()->index(3), true, ChoiceListModel::SelectedRole);
    // Rows count from zero, so row 3 is card4.
    EXPECT_EQ(model.selectedBox(), Card::card4);
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(flag(model.cards(), row, ChoiceListModel::SelectedRole), row == 3) << row;
        EXPECT_EQ(flag(model.cards(), row, ChoiceListModel::DimmedRole), row != 3) << row;
    }
    model.selectColor(ItemColor::orange);
    // A colour's row in the list is the enum's integer value.
    EXPECT_TRUE(flag(model.colors(), static_cast<int>(ItemColor::orange), ChoiceListModel::SelectedRole));
    EXPECT_FALSE(flag(model.colors(), static_cast<int>(ItemColor::orange), ChoiceListModel::DimmedRole));
}

// A box with text but no card keeps Continue disabled, and tapping it anyway leaves the title
// unset.
TEST(TitleInputViewModel, DisabledContinueWritesNothing)
{
    auto payload = payloadForStyle(QStringLiteral("lego"));
    TitleInputViewModel model(payload);
    model.setText(QStringLiteral("No card"));
    model.continueTapped();
    EXPECT_EQ(payload->title, std::nullopt);
}

TEST_F(TitleInputView, BoxShowsTenCardsAndDimsTheOnesNotChosen)
{
    ASSERT_NE(show(QStringLiteral("lego")), nullptr);
    EXPECT_EQ(item(QStringLiteral("navigationBar"))->property("title").toString(), QStringLiteral("Box"));
    EXPECT_TRUE(item(QStringLiteral("cardBlock"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("colorBlock"))->isVisible());
    for (int index = 0; index < 10; ++index)
        EXPECT_DOUBLE_EQ(item(QStringLiteral("card%1").arg(index))->opacity(), 1.0) << index;

    // Choosing card 2 fades card 0, which was never chosen. Choosing card 6 next must fade card 2,
    // the earlier choice, so `before` names the card whose fade the wait watches.
    for (const int chosen : { 2, 6 }) {
        tap(QStringLiteral("card%1").arg(chosen));
        // The item names count from zero, like the Card values, so card2 maps to Card value 2.
        EXPECT_EQ(payload->card, static_cast<Card>(chosen));
        const int before = chosen == 2 ? 0 : 2;
        // Opacity and outline animate, so the test polls until the watched card reaches half
        // opacity and the chosen card's outline turns the app colour, then checks every card
        // exactly.
        EXPECT_TRUE(QmlHarness::waitFor([&] {
            return item(QStringLiteral("card%1").arg(before))->opacity() == 0.5
                && borderColor(harness.find(QStringLiteral("outline"), item(QStringLiteral("card%1").arg(chosen))))
                == namedColor(ColorName::app);
        })) << "the fade has ended";
        for (int index = 0; index < 10; ++index) {
            auto* card = item(QStringLiteral("card%1").arg(index));
            EXPECT_DOUBLE_EQ(card->opacity(), index == chosen ? 1.0 : 0.5) << index;
            EXPECT_EQ(borderColor(harness.find(QStringLiteral("outline"), card)),
                index == chosen ? namedColor(ColorName::app) : QColor(Qt::transparent))
                << index;
        }
    }
    const QStringList names = spokenNames(view);
    for (const char* expected : { "Select color for your box", "Orange", "Dark aquamarine", "Brown" })
        EXPECT_TRUE(names.contains(QLatin1String(expected))) << expected;
}

TEST_F(TitleInputView, ToyOffersEightColoursAndCarNoChoice)
{
    ASSERT_NE(show(QStringLiteral("monster")), nullptr);
    EXPECT_EQ(item(QStringLiteral("navigationBar"))->property("title").toString(), QStringLiteral("Toy"));
    EXPECT_FALSE(item(QStringLiteral("cardBlock"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("colorBlock"))->isVisible());
    // The colours are named color0 to color7, eight in all.
    EXPECT_NE(item(QStringLiteral("color7")), nullptr);
    EXPECT_EQ(item(QStringLiteral("color8")), nullptr);
    // color4 is orange.
    tap(QStringLiteral("color4"));
    EXPECT_EQ(payload->itemColor, ItemColor::orange);

    // The car screen gets its own harness and its own view model, local to this test rather than
    // taken from the fixture.
    QmlHarness car;
    auto carPayload = payloadForStyle(QStringLiteral("fireWheels"));
    TitleInputViewModel carModel(carPayload);
    auto* carView = car.load(R"(
        import QtQuick
        import Quendra.Screens.TitleInput
        TitleInputView {})",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&carModel) } });
    EXPECT_EQ(car.find(QStringLiteral("navigationBar"), carView)->property("title").toString(), QStringLiteral("Car"));
    EXPECT_FALSE(car.find(QStringLiteral("cardBlock"), carView)->isVisible());
    EXPECT_FALSE(car.find(QStringLiteral("colorBlock"), carView)->isVisible());
    // Deleted by hand so the view goes before carModel, which it points to and which is destroyed
    // at the end of scope.
    delete carView;
}

TEST_F(TitleInputView, FieldTakesTheFocusWhenShownAndLosesItToClicksElsewhere)
{
    ASSERT_NE(show(QStringLiteral("lego")), nullptr);
    auto* field = item(QStringLiteral("titleField"));
    auto* box = item(QStringLiteral("fieldBox"));
    const QPointF boxTop = box->mapToScene(QPointF(0, 0));
    // Loading alone does not focus the field; the view model's shown signal does.
    EXPECT_FALSE(field->hasActiveFocus());

    emit model->shown();
    EXPECT_TRUE(field->hasActiveFocus());
    // The field box's border shows the focus: the app colour while focused and w12 otherwise.
    EXPECT_EQ(borderColor(box), namedColor(ColorName::app));
    typeText(harness.window(), QStringLiteral("Hi there"));
    EXPECT_EQ(model->text(), QStringLiteral("Hi there"));
    // Any text hides the placeholder.
    EXPECT_EQ(item(QStringLiteral("placeholder"))->opacity(), 0.0);
    EXPECT_FALSE(item(QStringLiteral("continueButton"))->isEnabled()) << "a box needs a card";

    // A card click takes the focus away and, with text already typed, enables Continue.
    harness.click(item(QStringLiteral("card1")));
    EXPECT_FALSE(field->hasActiveFocus()) << "a card takes the focus away";
    EXPECT_EQ(borderColor(box), namedColor(ColorName::w12));
    EXPECT_TRUE(item(QStringLiteral("continueButton"))->isEnabled());

    harness.click(box);
    EXPECT_TRUE(field->hasActiveFocus());
    // A raw click on the window at 8, 800, near Continue rather than on a named item, must also
    // clear the focus.
    QTest::mouseClick(&harness.window(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 800));
    EXPECT_FALSE(field->hasActiveFocus()) << "a click around Continue";
    // Focus changes must not shift the field box within the scene.
    EXPECT_EQ(box->mapToScene(QPointF(0, 0)), boxTop) << "the layout never moves";
    EXPECT_TRUE(everyNodeIsNamed(view));
    for (const char* expected : { "Box", "What should we write on your box?", "Text on Box", "Continue" })
        EXPECT_TRUE(spokenNames(view).contains(QString::fromUtf8(expected))) << expected;
}
