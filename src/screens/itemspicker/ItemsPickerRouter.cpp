/*
 * Routes the attribute picker. showTitleInput asks the screen requests for the box flow's style
 * step with the payload, and pushItemsPicker builds the view model, then binds its router to the
 * new screen's controller once that controller exists.
 */
#include "ItemsPickerRouter.h"

#include "ItemsPickerViewModel.h"
#include "navigation/HostingController.h"
#include "navigation/ScreenRequests.h"

void ItemsPickerRouter::showTitleInput(std::shared_ptr<GeneratorPayload> payload) const
{
    // Routing::box is passed whatever step the style's own flow lists next.
    ScreenRequests::showStyleStep(*this, Routing::box, std::move(payload));
}

void pushItemsPicker(const Router& from, std::shared_ptr<GeneratorPayload> payload)
{
    auto* viewModel = new ItemsPickerViewModel(std::move(payload));
    from.push(QUrl(QStringLiteral("qrc:/qt/qml/Quendra/Screens/ItemsPicker/ItemsPickerView.qml")), viewModel,
        [viewModel](
            HostingController* controller) { viewModel->setRouter(std::make_unique<ItemsPickerRouter>(controller)); });
}
