/*
 * Pushes the history QML view with a new view model and hands that model a router built on the
 * pushed screen's hosting controller.
 */
#include "HistoryRouter.h"

#include "HistoryViewModel.h"
#include "navigation/HostingController.h"

#include <memory>

namespace
{

const QUrl historyViewUrl { QStringLiteral("qrc:/qt/qml/Quendra/Screens/History/HistoryView.qml") };

} // namespace

HistoryRouter::HistoryRouter(PlatformViewController* root)
    : Router(root)
{
}

void pushHistory(
    const Router& from, DataBase history, std::shared_ptr<Storage> storage, std::shared_ptr<Haptics> haptics)
{
    auto* viewModel = new HistoryViewModel(std::move(history), std::move(storage), std::move(haptics));
    // Until this callback runs the view model has no router, so its close() does nothing.
    from.push(historyViewUrl, viewModel, [viewModel](HostingController* controller) {
        viewModel->setRouter(std::make_unique<HistoryRouter>(controller));
    });
}
