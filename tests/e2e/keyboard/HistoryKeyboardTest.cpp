#include "e2e/keyboard/KeyboardFixture.h"

#include "platform/NavigationController.h"
#include "screens/history/HistoryViewModel.h"
#include "services/DataBase.h"
#include "support/HistoryFolder.h"

#include <QList>
#include <QQuickItem>

#include <algorithm>

namespace
{

// More results than the window shows and the grid keeps made at once: Tab scrolls the grid,
// and Backtab reaches results the grid makes anew while scrolling up.
constexpr int resultCount = 30;

QQuickItem* enclosingCell(QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        if (item->objectName().startsWith(QStringLiteral("cell_")))
            return item;
    }
    return nullptr;
}

class HistoryKeyboard : public KeyboardFixture
{
protected:
    void SetUp() override
    {
        KeyboardFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (int age = 0; age < resultCount; ++age)
            HistoryFolder::add(HistoryFolder::picture(Qt::darkCyan), age);
        tapLaidOut(QStringLiteral("tab.settings"));
        tapLaidOut(QStringLiteral("row_history"));
        ASSERT_TRUE(
            waitFor([&] { return topScreen<HistoryViewModel>() != nullptr && !navigation()->isTransitioning(); }));
        m_bar = find(QStringLiteral("navigationBar"));
        ASSERT_NE(m_bar, nullptr);
    }

    // Presses `key` through the cells' controls until the focus leaves them (the back button);
    // after each press the cell of the focused control lies wholly between the bar and the
    // window's bottom edge. Returns the places of the results it reached, in the order reached.
    QList<int> tabThroughCells(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        const qsizetype results = HistoryFolder::history().allHistory().size();
        QList<int> reached;
        for (int press = 0; press < 4 * results + 4; ++press) {
            this->press(key, modifiers);
            QQuickItem* cell = enclosingCell(focused());
            if (!cell && !reached.isEmpty())
                break;
            if (!cell || !focused()->property("visualFocus").toBool())
                continue;
            const int position = cell->property("position").toInt();
            if (reached.isEmpty() || reached.last() != position)
                reached.append(position);
            SCOPED_TRACE(focused()->objectName().toStdString() + " in " + cell->objectName().toStdString());
            EXPECT_TRUE(QQuickTest::qWaitForPolish(m_window));
            const QRectF area = cell->mapRectToScene(cell->boundingRect());
            const qreal barBottom = m_bar->mapRectToScene(m_bar->boundingRect()).bottom();
            EXPECT_GE(area.top(), barBottom) << "under the bar, press " << press;
            EXPECT_LE(area.bottom(), m_window->height()) << "below the window, press " << press;
        }
        return reached;
    }

    // 1, 2, ... `count`, or the other way.
    static QList<int> places(int count, bool upwards)
    {
        QList<int> list;
        for (int place = 1; place <= count; ++place)
            list.append(place);
        if (upwards)
            std::reverse(list.begin(), list.end());
        return list;
    }

    QQuickItem* m_bar = nullptr;
};

} // namespace

TEST_F(HistoryKeyboard, TabAndBacktabVisitEveryResultInOrderAndShowItWholeBetweenTheBarAndTheBottom)
{
    const int results = static_cast<int>(HistoryFolder::history().allHistory().size());
    ASSERT_GE(results, resultCount);
    EXPECT_EQ(tabThroughCells(Qt::Key_Tab, Qt::NoModifier), places(results, false)) << "down from the top";

    // Backtab goes up from the bottom through results the grid made again while scrolling,
    // and brings them out from under the bar.
    QQuickItem* grid = find(QStringLiteral("grid"));
    ASSERT_NE(grid, nullptr);
    const qreal bottom = grid->property("contentY").toReal();
    EXPECT_EQ(tabThroughCells(Qt::Key_Backtab, Qt::ShiftModifier), places(results, true)) << "up from the bottom";
    EXPECT_LT(grid->property("contentY").toReal(), bottom) << "up from the bottom";
}
