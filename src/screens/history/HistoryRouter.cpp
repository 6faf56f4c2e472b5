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

void pushHistory(const Router& from, HistoryServices services)
{
    auto* viewModel = new HistoryViewModel(std::move(services));
    from.push(historyViewUrl, viewModel, [viewModel](HostingController* controller) {
        viewModel->setRouter(std::make_unique<HistoryRouter>(controller));
    });
}
