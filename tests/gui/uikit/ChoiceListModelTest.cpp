/*
 * Tests ChoiceListModel over a fixed set of three choices. The column helper reads one boolean
 * role for every row, so a whole selection or dimming state can be compared as a single list. The
 * tests check three things: how a chosen key set becomes selected and dimmed rows, which role
 * names expose each field, and that a tap through setData only reports to the owner. Every test
 * attaches a QAbstractItemModelTester in Fatal mode, so any breach of the item-model contract
 * fails the test.
 */
#include "ui/ChoiceListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{

// Rows 0 to 2 have keys a, b and c: the first has only an image, the second only a hex colour, and
// the third neither.
QList<Choice> threeChoices()
{
    return { { .key = QStringLiteral("a"), .name = QStringLiteral("A"), .image = QStringLiteral("a.svg"), .hex = {} },
        { .key = QStringLiteral("b"), .name = QStringLiteral("B"), .image = {}, .hex = QStringLiteral("#ff0000") },
        { .key = QStringLiteral("c"), .name = QStringLiteral("C"), .image = {}, .hex = {} } };
}

// Reads the role for each row in row order as a bool; with only "b" chosen, SelectedRole gives
// {false, true, false}.
QList<bool> column(const ChoiceListModel& model, ChoiceListModel::Role role)
{
    QList<bool> values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row), role).toBool());
    return values;
}

} // namespace

TEST(ChoiceListModel, SelectionAndDimmingFollowTheChosenKeys)
{
    // dimsOthers is the model's second constructor argument; selected and dimmed hold the expected
    // value per row. The unknown key "z" selects no row yet dims all three, so dimming follows a
    // non-empty chosen set rather than a matching row.
    const struct {
        const char* name;
        bool dimsOthers;
        QSet<QString> chosen;
        QList<bool> selected;
        QList<bool> dimmed;
    } cases[] = {
        { "none chosen: nothing dimmed", true, {}, { false, false, false }, { false, false, false } },
        { "one chosen dims the others", true, { QStringLiteral("b") }, { false, true, false }, { true, false, true } },
        { "without dimming", false, { QStringLiteral("a"), QStringLiteral("c") }, { true, false, true },
            { false, false, false } },
        { "unknown key chosen", true, { QStringLiteral("z") }, { false, false, false }, { true, true, true } },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case builds a fresh model, so no selection carries over from the previous case.
        ChoiceListModel model(threeChoices(), entry.dimsOthers);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // The spy is attached before setSelectedKeys, so it counts only that call: exactly one
        // dataChanged for a non-empty set, even when two rows change, and none for the empty set.
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.setSelectedKeys(entry.chosen);
        EXPECT_EQ(column(model, ChoiceListModel::SelectedRole), entry.selected);
        EXPECT_EQ(column(model, ChoiceListModel::DimmedRole), entry.dimmed);
        EXPECT_EQ(changes.size(), entry.chosen.isEmpty() ? 0 : 1);
    }
}

TEST(ChoiceListModel, ShowsEachChoiceUnderItsRoleNames)
{
    ChoiceListModel model(threeChoices(), true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto roles = model.roleNames();
    // Role ids are looked up by their exposed names through roleNames().key, so the test checks
    // the names QML sees rather than the enum values.
    const auto valueOf = [&](int row, const QByteArray& name) { return model.data(model.index(row), roles.key(name)); };
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(valueOf(0, "key").toString(), QStringLiteral("a"));
    EXPECT_EQ(valueOf(0, "name").toString(), QStringLiteral("A"));
    EXPECT_EQ(valueOf(0, "image").toString(), QStringLiteral("a.svg"));
    EXPECT_EQ(valueOf(1, "hex").toString(), QStringLiteral("#ff0000"));
    // Row 3 is past the last of three rows, so data returns an invalid QVariant.
    EXPECT_FALSE(model.data(model.index(3), ChoiceListModel::KeyRole).isValid());
}

TEST(ChoiceListModel, ATapOnlyAsksTheOwner)
{
    ChoiceListModel model(threeChoices(), true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy taps(&model, &ChoiceListModel::tapped);

    // The write is accepted and reported as tapped(key, value), but the selection stays as it was;
    // it changes only through setSelectedKeys.
    EXPECT_TRUE(model.setData(model.index(2), true, ChoiceListModel::SelectedRole));
    ASSERT_EQ(taps.size(), 1);
    EXPECT_EQ(taps.at(0).at(0).toString(), QStringLiteral("c"));
    EXPECT_TRUE(taps.at(0).at(1).toBool());
    EXPECT_EQ(column(model, ChoiceListModel::SelectedRole), QList<bool>({ false, false, false }));

    // Only SelectedRole is writable, and an index past the end is refused; neither case emits
    // tapped.
    EXPECT_FALSE(model.setData(model.index(2), QStringLiteral("x"), ChoiceListModel::NameRole));
    EXPECT_FALSE(model.setData(model.index(7), true, ChoiceListModel::SelectedRole));
    EXPECT_EQ(taps.size(), 1);
}
