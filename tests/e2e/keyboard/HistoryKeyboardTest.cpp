#include "e2e/keyboard/KeyboardFixture.h"

#include "platform/NavigationController.h"
#include "screens/history/HistoryViewModel.h"
#include "services/DataBase.h"
#include "support/HistoryFolder.h"

#include <QQuickItem>
#include <QSet>

namespace
{

// More results than the window shows at once, so Tab has to scroll the grid.
constexpr int resultCount = 12;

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
    // window's bottom edge. Returns how many results it reached.
    qsizetype tabThroughCells(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        const qsizetype results = HistoryFolder::history().allHistory().size();
        QSet<QString> reached;
        for (int press = 0; press < 4 * results + 4; ++press) {
            this->press(key, modifiers);
            QQuickItem* cell = enclosingCell(focused());
            if (!cell && !reached.isEmpty())
                break;
            if (!cell || !focused()->property("visualFocus").toBool())
                continue;
            reached.insert(cell->objectName());
            SCOPED_TRACE(focused()->objectName().toStdString() + " in " + cell->objectName().toStdString());
            EXPECT_TRUE(QQuickTest::qWaitForPolish(m_window));
            const QRectF area = cell->mapRectToScene(cell->boundingRect());
            const qreal barBottom = m_bar->mapRectToScene(m_bar->boundingRect()).bottom();
            EXPECT_GE(area.top(), barBottom) << "under the bar, press " << press;
            EXPECT_LE(area.bottom(), m_window->height()) << "below the window, press " << press;
        }
        return reached.size();
    }

    QQuickItem* m_bar = nullptr;
};

} // namespace

TEST_F(HistoryKeyboard, TabAndBacktabShowTheFocusedResultWholeBetweenTheBarAndTheBottom)
{
    const qsizetype results = HistoryFolder::history().allHistory().size();
    ASSERT_GE(results, resultCount);
    EXPECT_EQ(tabThroughCells(Qt::Key_Tab, Qt::NoModifier), results) << "down from the top";

    // Backtab goes up from the bottom (as far as the grid's made cells reach): it scrolls
    // cells out from under the bar.
    QQuickItem* grid = find(QStringLiteral("grid"));
    ASSERT_NE(grid, nullptr);
    const qreal bottom = grid->property("contentY").toReal();
    EXPECT_GT(tabThroughCells(Qt::Key_Backtab, Qt::ShiftModifier), 1) << "up from the bottom";
    EXPECT_LT(grid->property("contentY").toReal(), bottom) << "up from the bottom";
}
