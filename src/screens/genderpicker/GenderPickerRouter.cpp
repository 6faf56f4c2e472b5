/*
 * Decides what follows the character picker and opens that picker. showNextStep asks the style for
 * the step after gender and pops back to the main frame when no screen follows.
 */
#include "GenderPickerRouter.h"

#include "GenderPickerViewModel.h"
#include "models/GeneratorPayload.h"
#include "navigation/HostingController.h"
#include "navigation/ScreenRequests.h"
#include "platform/NavigationController.h"

void GenderPickerRouter::showNextStep(std::shared_ptr<GeneratorPayload> payload) const
{
    const Routing next = payload->style.nextStep(Routing::gender);
    // A flow that names the character step again, or no screen, ends here.
    if (next == Routing::gender || !ScreenRequests::showStyleStep(*this, next, std::move(payload)))
        popToMainFrame();
}

void GenderPickerRouter::popToMainFrame() const
{
    PlatformViewController* controller = root();
    // With no root or no navigation controller, nothing happens.
    if (NavigationController* navigation = controller ? controller->navigationController() : nullptr)
        navigation->popToRootViewController(true);
}

void pushGenderPicker(const Router& from, std::shared_ptr<GeneratorPayload> payload, std::shared_ptr<Storage> storage,
    std::shared_ptr<Haptics> haptics)
{
    auto* viewModel = new GenderPickerViewModel(std::move(payload), std::move(storage), std::move(haptics));
    // The router gets the pushed screen's hosting controller as root, so the next steps are pushed
    // above this screen.
    from.push(QUrl(QStringLiteral("qrc:/qt/qml/Quendra/Screens/GenderPicker/GenderPickerView.qml")), viewModel,
        [viewModel](
            HostingController* controller) { viewModel->setRouter(std::make_unique<GenderPickerRouter>(controller)); });
}
