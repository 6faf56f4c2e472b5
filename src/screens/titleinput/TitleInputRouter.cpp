/*
 * Pushes the title input screen for a generator payload and routes on to the photo picker step.
 * The screen's router and its shown signal are wired only once the hosting controller exists.
 */
#include "TitleInputRouter.h"

#include "TitleInputViewModel.h"
#include "navigation/HostingController.h"
#include "navigation/ScreenRequests.h"

void TitleInputRouter::showImagePicker(std::shared_ptr<GeneratorPayload> payload) const
{
    ScreenRequests::showStyleStep(*this, Routing::photoPicker, std::move(payload));
}

void pushTitleInput(const Router& from, std::shared_ptr<GeneratorPayload> payload)
{
    auto* viewModel = new TitleInputViewModel(std::move(payload));
    from.push(QUrl(QStringLiteral("qrc:/qt/qml/Quendra/Screens/TitleInput/TitleInputView.qml")), viewModel,
        [viewModel](HostingController* controller) {
            viewModel->setRouter(std::make_unique<TitleInputRouter>(controller));
            // Forwards the controller's appeared signal to shown; the connection ends when the
            // view model is destroyed.
            QObject::connect(controller, &PlatformViewController::appeared, viewModel, &TitleInputViewModel::shown);
        });
}
