/*
 * Pushes the photo picker screen for a style flow. The view model is built before the push, and
 * its router and back-swipe setting are applied only inside the callback that receives the new
 * screen's hosting controller.
 */
#include "ImagePickerRouter.h"

#include "ImagePickerViewModel.h"
#include "navigation/HostingController.h"

namespace
{

const QUrl imagePickerViewUrl { QStringLiteral("qrc:/qt/qml/Quendra/Screens/ImagePicker/ImagePickerView.qml") };

} // namespace

void pushImagePicker(const Router& from, std::shared_ptr<GeneratorPayload> payload, GenerationSession* session,
    ImagePickerServices services)
{
    // Without a root to push from, no view model is built at all.
    if (!from.canPush())
        return;
    auto* viewModel = new ImagePickerViewModel(std::move(payload), session, std::move(services));
    // The router is bound to the new screen's own controller, so anything this screen later
    // pushes, such as the preview, lands above it.
    from.push(imagePickerViewUrl, viewModel, [viewModel](HostingController* controller) {
        viewModel->setRouter(std::make_unique<ImagePickerRouter>(controller));
        // Turning the back swipe off leaves the screen's own back action as the way out.
        controller->setPopGestureEnabled(false);
    });
}
