/*
 * Checks the character picker's view model on its own and through its QML view. Nothing is chosen
 * at first, each tap replaces the choice, and Continue is enabled only once there is a choice. The
 * choice reaches the payload and the store only on Continue, comes back in the next picker and
 * after a restart, and any unreadable stored value reads as no choice. Each test gets a fresh
 * in-memory store and a cleared haptics record; show() builds the model and then its view, and
 * TearDown removes the view first.
 */
#include "ScreenChecks.h"
#include "support/HistoryFolder.h"
#include "support/QmlHarness.h"
#include "support/SectionRows.h"

#include "platform/Haptics.h"
#include "platform/UserDefaults.h"
#include "screens/genderpicker/GenderPickerViewModel.h"
#include "services/Storage.h"
#include "support/doubles/InMemoryUserDefaults.h"
#include "ui/ChoiceListModel.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

class GenderPicker : public QmlViewTest
{
protected:
    void SetUp() override
    {
        // The shared store is rebuilt over this fixture's defaults, so tests can read back what
        // was written through defaults->object.
        Storage::setShared(std::make_shared<Storage>(defaults, HistoryFolder::dataFolder()));
        // Cleared so the haptics count checked later holds only this test's calls.
        Haptics::shared()->recorded().clear();
    }

    void TearDown() override
    {
        // The view still points at the model, which the unique_ptr destroys later with the
        // fixture.
        delete view; // before its view model
        QmlViewTest::TearDown();
    }

    QQuickItem* show()
    {
        // Built from the current payload, so a test that replaces payload before calling show gets
        // a model on the new one.
        model = std::make_unique<GenderPickerViewModel>(payload, Storage::shared(), Haptics::shared());
        view = harness.load(R"(
            import QtQuick
            import Quendra.Screens.GenderPicker
            GenderPickerView {})",
            { { QStringLiteral("viewModel"), QVariant::fromValue(model.get()) } });
        // Waits for polish so the cells exist and carry their properties before they are looked
        // up.
        EXPECT_TRUE(QQuickTest::qWaitForPolish(&harness.window()));
        return view;
    }

    QStringList selectedCells() const
    {
        QStringList selected;
        // Reads the five cells in a fixed order; a missing cell fails the test and is skipped, so
        // the result lists only cells found and selected.
        for (const char* name : { "female", "male", "other", "cat", "dog" }) {
            auto* cell = harness.find(QStringLiteral("gender_") + QLatin1String(name), view);
            EXPECT_NE(cell, nullptr) << name;
            if (cell && cell->property("isSelected").toBool())
                selected.append(QLatin1String(name));
        }
        return selected;
    }

    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    std::shared_ptr<GeneratorPayload> payload = std::make_shared<GeneratorPayload>();
    std::unique_ptr<GenderPickerViewModel> model;
    QQuickItem* view = nullptr;
};

} // namespace

// The second tap moves the selection from cat to male, and the payload stays unset while Continue
// is not tapped.
TEST_F(GenderPicker, FirstUseSelectsNothingAndACellTapSelectsOnlyThatCell)
{
    ASSERT_NE(show(), nullptr);
    auto* button = harness.find(QStringLiteral("continueButton"), view);
    EXPECT_EQ(selectedCells(), QStringList());
    EXPECT_FALSE(button->isEnabled());

    harness.click(harness.find(QStringLiteral("gender_cat"), view));
    EXPECT_EQ(selectedCells(), QStringList { "cat" });
    EXPECT_EQ(model->gender(), Gender::cat);
    EXPECT_TRUE(button->isEnabled());
    harness.click(harness.find(QStringLiteral("gender_male"), view));
    EXPECT_EQ(selectedCells(), QStringList { "male" });
    EXPECT_EQ(payload->gender, std::nullopt) << "the payload waits for Continue";
}

TEST_F(GenderPicker, ShowsHumansAndPetsWithTheirPicturesAndNames)
{
    // Built without a view; two sections, and seen flattens each section's title followed by "name
    // image" for each of its rows.
    const GenderPickerViewModel listed(payload, Storage::shared(), Haptics::shared());
    const SectionListModel& groups = *listed.groups();
    QAbstractItemModelTester groupsTester(listed.groups(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(groups.rowCount(), 2);
    QStringList seen;
    for (int group = 0; group < groups.rowCount(); ++group) {
        seen.append(sectionTitle(groups, group));
        ChoiceListModel* characters = sectionItems<ChoiceListModel>(groups, group);
        ASSERT_NE(characters, nullptr) << group;
        QAbstractItemModelTester charactersTester(characters, QAbstractItemModelTester::FailureReportingMode::Fatal);
        for (int row = 0; row < characters->rowCount(); ++row) {
            const QModelIndex cell = characters->index(row);
            seen.append(characters->data(cell, ChoiceListModel::NameRole).toString() + QLatin1Char(' ')
                + characters->data(cell, ChoiceListModel::ImageRole).toString());
        }
    }
    EXPECT_EQ(seen,
        (QStringList { "Human", "Female gender.female", "Male gender.male", "Other gender.other", "Pet",
            "Cat gender.cat", "Dog gender.dog" }));

    ASSERT_NE(show(), nullptr);
    // Every node of the view must carry an accessible name, including section titles, a cell and
    // the button.
    EXPECT_TRUE(everyNodeIsNamed(view));
    const QStringList names = spokenNames(view);
    for (const char* expected : { "Character", "Human", "Pet", "Female", "Dog", "Continue" })
        EXPECT_TRUE(names.contains(QLatin1String(expected))) << expected;
}

TEST_F(GenderPicker, ContinueRemembersTheChoiceForTheNextPicker)
{
    {
        // The picker is destroyed at the end of this scope, before the checks, so what is checked
        // is what it left in the payload and the store.
        GenderPickerViewModel first(payload, Storage::shared(), Haptics::shared());
        first.select(QStringLiteral("dog"));
        first.continueTapped();
    }
    EXPECT_EQ(payload->gender, Gender::dog);
    // The store keeps the choice as a JSON string, quotes included.
    EXPECT_EQ(defaults->object(QStringLiteral("gender")).toByteArray(), QByteArray("\"dog\""));
    // Exactly one haptic call for the Continue tap.
    EXPECT_EQ(Haptics::shared()->recorded().calls(), QStringList { "impact medium" });

    // A fresh payload, so the gender the new picker shows can come only from the store.
    payload = std::make_shared<GeneratorPayload>();
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(model->gender(), Gender::dog);
    EXPECT_EQ(selectedCells(), QStringList { "dog" });
    EXPECT_TRUE(harness.find(QStringLiteral("continueButton"), view)->isEnabled());
}

TEST_F(GenderPicker, TheChoiceSurvivesARestart)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("settings.ini"));
    {
        // A settings file stands for persistent storage; the shared store is switched back to the
        // in-memory one before the scope ends, and a new store over the same file stands for the
        // restart.
        Storage::setShared(
            std::make_shared<Storage>(std::make_shared<SettingsUserDefaults>(file), HistoryFolder::dataFolder()));
        GenderPickerViewModel picker(payload, Storage::shared(), Haptics::shared());
        picker.selectGender(Gender::female);
        picker.continueTapped();
        Storage::setShared(std::make_shared<Storage>(defaults, HistoryFolder::dataFolder()));
    }
    Storage::setShared(
        std::make_shared<Storage>(std::make_shared<SettingsUserDefaults>(file), HistoryFolder::dataFolder()));
    EXPECT_EQ(GenderPickerViewModel(payload, Storage::shared(), Haptics::shared()).gender(), Gender::female);
    // Puts back the fixture's store for the rest of the test.
    Storage::setShared(std::make_shared<Storage>(defaults, HistoryFolder::dataFolder()));
}

TEST_F(GenderPicker, AnUnreadableStoredValueReadsAsNone)
{
    // Wrong case, an unknown name, JSON null, a number, broken JSON, and a plain string in place
    // of a byte array; each must read as no choice.
    const QVariant stored[] = { QByteArray("\"Dog\""), QByteArray("\"robot\""), QByteArray("null"), QByteArray("3"),
        QByteArray("{not json"), QVariant(QStringLiteral("cat")) };
    for (const QVariant& value : stored) {
        SCOPED_TRACE(value.toString().toStdString());
        defaults->setObject(value, QStringLiteral("gender"));
        auto flow = std::make_shared<GeneratorPayload>();
        GenderPickerViewModel picker(flow, Storage::shared(), Haptics::shared());
        EXPECT_EQ(picker.gender(), std::nullopt);
        EXPECT_TRUE(picker.isContinueDisabled());

        // Confirmed without a choice: the flow goes on with `other` and no choice is kept.
        picker.continueTapped();
        // Continue without a choice still moves the flow on with other, while the store gets JSON
        // null, which reads back as no choice.
        EXPECT_EQ(flow->gender, Gender::other);
        EXPECT_EQ(defaults->object(QStringLiteral("gender")).toByteArray(), QByteArray("null"));
        EXPECT_EQ(GenderPickerViewModel(flow, Storage::shared(), Haptics::shared()).gender(), std::nullopt);
    }
}
