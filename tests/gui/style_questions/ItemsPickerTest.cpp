/*
 * Checks the attribute picker's view model and its QML view. The model keeps at most four items in
 * the order chosen, enables Continue for any item or any typed character, and on Continue writes
 * the items and the typed text cut to 130 characters as a reader counts them. It offers seven
 * sections where one item can appear in two, and tapping either cell toggles that one choice.
 * Through the view the tests follow the custom field's focus and outline and check that every
 * control has a name. The fixture loads the view in SetUp over its own model and deletes the view
 * first in TearDown.
 */
#include "ScreenChecks.h"
#include "support/QmlHarness.h"
#include "support/SectionRows.h"

#include "screens/itemspicker/ItemsPickerViewModel.h"
#include "ui/Colors.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

using Items = std::vector<AttributeItem>;

class ItemsPickerView : public QmlViewTest
{
protected:
    void SetUp() override
    {
        view = harness.load(R"(
            import QtQuick
            import Quendra.Screens.ItemsPicker
            ItemsPickerView {})",
            { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&harness.window()));
    }

    void TearDown() override
    {
        delete view; // before its view model
        QmlViewTest::TearDown();
    }

    QQuickItem* cell(int section, const QString& item)
    {
        // Looks for the cell inside the item named after its section, so cell(4, "candle") finds
        // "item_candle" under "section4".
        return harness.find(QStringLiteral("item_") + item, harness.find(QStringLiteral("section%1").arg(section)));
    }

    // Each tap goes through scrollAndClick on the list's scroller, for cells and the field box
    // alike.
    void tap(QQuickItem* target) { scrollAndClick(harness, harness.find(QStringLiteral("scroller")), target); }

    std::shared_ptr<GeneratorPayload> payload = std::make_shared<GeneratorPayload>();
    // Declared after payload, so payload is already made when the model is constructed from it.
    ItemsPickerViewModel model { payload };
    QQuickItem* view = nullptr;
};

} // namespace

TEST(ItemsPickerViewModel, KeepsAtMostFourItemsInTheOrderChosen)
{
    ItemsPickerViewModel model(std::make_shared<GeneratorPayload>());
    // Four items fill every place; the fifth toggle, book, changes nothing.
    for (const auto item : { AttributeItem::ghost, AttributeItem::laptop, AttributeItem::candle, AttributeItem::skis })
        model.toggleItem(item);
    model.toggleItem(AttributeItem::book);
    EXPECT_EQ(model.items(),
        (Items { AttributeItem::ghost, AttributeItem::laptop, AttributeItem::candle, AttributeItem::skis }))
        << "a fifth item is ignored";

    // Removing laptop frees a place, and book then goes to the end rather than into laptop's old
    // place.
    model.toggleItem(AttributeItem::laptop);
    model.toggleItem(AttributeItem::book);
    EXPECT_EQ(model.items(),
        (Items { AttributeItem::ghost, AttributeItem::candle, AttributeItem::skis, AttributeItem::book }))
        << "the freed place goes to the next item, at the end";
    // Toggling ghost off and on again moves it from the front to the end.
    model.toggleItem(AttributeItem::ghost);
    model.toggleItem(AttributeItem::ghost);
    EXPECT_EQ(model.items(),
        (Items { AttributeItem::candle, AttributeItem::skis, AttributeItem::book, AttributeItem::ghost }));
    // Names are the items' keys, in the same order as items().
    EXPECT_EQ(model.itemNames(), (QStringList { "candle", "skis", "book", "ghost" }));
}

TEST(ItemsPickerViewModel, ContinueNeedsAnItemOrAnyTypedCharacter)
{
    ItemsPickerViewModel model(std::make_shared<GeneratorPayload>());
    EXPECT_TRUE(model.isContinueDisabled());
    // A single space is enough: the typed text is not trimmed before the check.
    model.setCustomItems(QStringLiteral(" "));
    EXPECT_FALSE(model.isContinueDisabled());
    model.setCustomItems(QString());
    // toggle takes a key; an unknown key such as "crystal ball" selects nothing and Continue stays
    // disabled.
    model.toggle(QStringLiteral("pen"));
    EXPECT_FALSE(model.isContinueDisabled());
    model.toggle(QStringLiteral("pen"));
    EXPECT_TRUE(model.isContinueDisabled());
    model.toggle(QStringLiteral("crystal ball"));
    EXPECT_TRUE(model.isContinueDisabled()) << "not an item";
}

TEST(ItemsPickerViewModel, ContinueWritesTheItemsAndTheTextCutTo130Characters)
{
    // The family emoji is one visible character made of several code points, so 130 of them after
    // a space (131 characters) cut to the space plus 129.
    const QString family = QStringLiteral("👩‍👩‍👦");
    const struct {
        const char* what;
        Items items;
        QString typed;
        QString prompt;
    } cases[] = {
        { "items only", { AttributeItem::spider_web, AttributeItem::bastekball }, QString(), QString() },
        { "text only", {}, QStringLiteral("laptop, coffee"), QStringLiteral("laptop, coffee") },
        { "long text", { AttributeItem::map }, QStringLiteral("x").repeated(140), QStringLiteral("x").repeated(130) },
        { "emoji", {}, QStringLiteral(" ") + family.repeated(130), QStringLiteral(" ") + family.repeated(129) },
        { "combining marks", {}, QStringLiteral("a\u0308").repeated(131), QStringLiteral("a\u0308").repeated(130) },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        auto payload = std::make_shared<GeneratorPayload>();
        ItemsPickerViewModel model(payload);
        for (const auto item : entry.items)
            model.toggleItem(item);
        model.setCustomItems(entry.typed);
        EXPECT_EQ(payload->items, std::nullopt) << "nothing before Continue";
        model.continueTapped();
        // Items are written unchanged, in the order toggled, and an empty text gives an empty
        // prompt.
        EXPECT_EQ(payload->items, entry.items);
        EXPECT_EQ(payload->prompt, entry.prompt);
        // Only the prompt is cut; the model's own text stays as typed, untrimmed and at full
        // length.
        EXPECT_EQ(model.customItems(), entry.typed) << "the field keeps what was typed";
    }
}

// Shorthand for the items model of section row.
static ChoiceListModel* itemList(const SectionListModel& sections, int row)
{
    return sectionItems<ChoiceListModel>(sections, row);
}

TEST(ItemsPickerViewModel, OffersSevenSectionsWithoutTheCrystalBall)
{
    ItemsPickerViewModel model(std::make_shared<GeneratorPayload>());
    const SectionListModel& sections = *model.sections();
    QAbstractItemModelTester sectionsTester(model.sections(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The first section has 16 cells and the six others 8 each, 16 + 6 × 8 = 64; only 62 distinct
    // keys means keys repeat across sections, as candle does in sections 0 and 4.
    ASSERT_EQ(sections.rowCount(), 7);
    const char* titles[] = { "Halloween 🎃", "Tech & Work", "Beauty & Fashion", "Sport", "Lifestyle & Chill",
        "Travel & Adventure", "Creative & Artsy" };
    QSet<QString> distinct;
    int cells = 0;
    for (int index = 0; index < 7; ++index) {
        EXPECT_EQ(sectionTitle(sections, index), QString::fromUtf8(titles[index]));
        ChoiceListModel* items = itemList(sections, index);
        ASSERT_NE(items, nullptr);
        QAbstractItemModelTester tester(items, QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(items->rowCount(), index == 0 ? 16 : 8) << index;
        for (int row = 0; row < items->rowCount(); ++row) {
            const QString key = items->data(items->index(row), ChoiceListModel::KeyRole).toString();
            distinct.insert(key);
            // Each cell's picture name is "item." followed by its key.
            EXPECT_EQ(
                items->data(items->index(row), ChoiceListModel::ImageRole).toString(), QStringLiteral("item.") + key);
            ++cells;
        }
    }
    EXPECT_EQ(cells, 64);
    EXPECT_EQ(distinct.size(), 62);
    EXPECT_FALSE(distinct.contains(QStringLiteral("crystal_ball")));
    ChoiceListModel* halloween = itemList(sections, 0);
    // Spot checks of display names by position: rows 3 and 12 of the first section and row 1 of
    // the fourth.
    EXPECT_EQ(halloween->data(halloween->index(3), ChoiceListModel::NameRole).toString(), QStringLiteral("Spider web"));
    EXPECT_EQ(halloween->data(halloween->index(12), ChoiceListModel::NameRole).toString(), QStringLiteral("Yarn ball"));
    ChoiceListModel* sport = itemList(sections, 3);
    EXPECT_EQ(sport->data(sport->index(1), ChoiceListModel::NameRole).toString(), QStringLiteral("Basketball"));
}

TEST_F(ItemsPickerView, AnItemInTwoSectionsIsOneChoiceShownInBoth)
{
    // Candle appears in section 0 and section 4; a tap on either adds or removes the same single
    // entry, and both cells show its state.
    auto* halloweenCandle = cell(0, QStringLiteral("candle"));
    auto* lifestyleCandle = cell(4, QStringLiteral("candle"));
    ASSERT_NE(halloweenCandle, nullptr);
    ASSERT_NE(lifestyleCandle, nullptr);
    tap(halloweenCandle);
    EXPECT_EQ(model.items(), Items { AttributeItem::candle });
    EXPECT_TRUE(halloweenCandle->property("isSelected").toBool());
    EXPECT_TRUE(lifestyleCandle->property("isSelected").toBool());
    // Perfume is appended after candle; removing candle through the other cell leaves only
    // perfume.
    tap(cell(2, QStringLiteral("perfume")));
    EXPECT_EQ(model.items(), (Items { AttributeItem::candle, AttributeItem::perfume }));
    tap(lifestyleCandle);
    EXPECT_EQ(model.items(), Items { AttributeItem::perfume });
    EXPECT_FALSE(halloweenCandle->property("isSelected").toBool());
}

TEST_F(ItemsPickerView, TypingEnablesContinueAndClicksElsewhereEndIt)
{
    // A click on the box gives the field focus and the app outline; one typed character enables
    // Continue and hides the placeholder.
    auto* field = harness.find(QStringLiteral("customField"));
    auto* box = harness.find(QStringLiteral("fieldBox"));
    auto* button = harness.find(QStringLiteral("continueButton"));
    EXPECT_FALSE(button->isEnabled());
    harness.click(box);
    ASSERT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(borderColor(box), namedColor(ColorName::app));
    typeText(harness.window(), QStringLiteral("a"));
    EXPECT_EQ(model.customItems(), QStringLiteral("a"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(harness.find(QStringLiteral("placeholder"))->opacity(), 0.0);

    // Tapping a cell ends editing and the outline goes back to w12.
    tap(cell(1, QStringLiteral("laptop")));
    EXPECT_FALSE(field->hasActiveFocus()) << "a cell takes the focus away";
    EXPECT_EQ(borderColor(box), namedColor(ColorName::w12));

    tap(box);
    ASSERT_TRUE(field->hasActiveFocus());
    // A click on the heading, which takes no input, also ends editing.
    harness.click(harness.find(QStringLiteral("heading")));
    EXPECT_FALSE(field->hasActiveFocus()) << "so does a click on empty space";
}

TEST_F(ItemsPickerView, EveryControlAndTitleHasAName)
{
    // Every node must be named, and the spoken names must include the headings, the field, a
    // section title at each end, two item names and the button.
    EXPECT_TRUE(everyNodeIsNamed(view));
    const QStringList names = spokenNames(view);
    for (const char* expected : { "Choose Attributes", "Add attributes to your box", "Type custom attributes",
             "Halloween 🎃", "Creative & Artsy", "Spider web", "Color swatches", "Continue" })
        EXPECT_TRUE(names.contains(QString::fromUtf8(expected))) << expected;
}
