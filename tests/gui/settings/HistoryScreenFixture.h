/*
 * Shared fixture for the history screen tests. SetUp clears the history folder once the base
 * screen fixture is ready. open() pushes the history screen from the root with the services from
 * historyScreenServices(), stores its controller in screen and returns its view model. cell()
 * finds a result's cell in the hosted view, and recordIds() lists the ids stored in the database.
 * screen stays null until open() runs, so view() and cell() need open() first.
 */
#pragma once

#include "ScreenFixture.h"
#include "platform/Haptics.h"
#include "services/Storage.h"
#include "support/HistoryFolder.h"
#include "support/HistoryScreenServices.h"

#include "screens/history/HistoryRouter.h"
#include "screens/history/HistoryViewModel.h"
#include "services/DataBase.h"

// The root screen over an empty history, and the history screen it opens.
class HistoryScreenFixture : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        HistoryFolder::clear();
    }

    // Opens the history from the root screen, as the settings page does.
    HistoryViewModel* open()
    {
        pushHistory(Router(root), historyScreenServices());
        EXPECT_TRUE(waitForTransitions()) << "the push never settled";
        screen = topScreen();
        EXPECT_NE(screen, root);
        return qobject_cast<HistoryViewModel*>(screen->viewModel());
    }

    QQuickItem* view() const { return screen->hostedView(); }
    QQuickItem* cell(const HistoryObject& object) const { return find(QStringLiteral("cell_") + object.id, view()); }

    static QStringList ids(const QList<HistoryObject>& objects)
    {
        QStringList list;
        for (const auto& object : objects)
            list.append(object.id);
        return list;
    }

    static QStringList recordIds() { return ids(HistoryFolder::history().allHistory()); }

    HostingController* screen = nullptr;
};
