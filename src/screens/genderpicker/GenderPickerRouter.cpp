#include "GenderPickerRouter.h"

#include "GenderPickerViewModel.h"
#include "navigation/HostingController.h"
#include "platform/NavigationController.h"
#include "screens/imagepicker/ImagePickerRouter.h"
#include "screens/itemspicker/ItemsPickerRouter.h"
#include "screens/titleinput/TitleInputRouter.h"

void GenderPickerRouter::showNextStep(std::shared_ptr<GeneratorPayload> payload) const
{
    switch (payload->style.nextStep(Routing::gender)) {
    case Routing::items:
        pushItemsPicker(*this, std::move(payload));
        return;
    case Routing::box:
        pushTitleInput(*this, std::move(payload));
        return;
    case Routing::photoPicker:
        pushImagePicker(*this, std::move(payload));
        return;
    case Routing::initial:
    case Routing::gender:
        popToMainFrame();
        return;
    }
}

void GenderPickerRouter::popToMainFrame() const
{
    PlatformViewController* controller = root();
    if (NavigationController* navigation = controller ? controller->navigationController() : nullptr)
        navigation->popToRootViewController(true);
}

void pushGenderPicker(const Router& from, std::shared_ptr<GeneratorPayload> payload)
{
    auto* viewModel = new GenderPickerViewModel(std::move(payload));
    from.push(QUrl(QStringLiteral("qrc:/qt/qml/Quendra/Screens/GenderPicker/GenderPickerView.qml")), viewModel,
        [viewModel](
            HostingController* controller) { viewModel->setRouter(std::make_unique<GenderPickerRouter>(controller)); });
}
