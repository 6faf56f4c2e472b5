/*
 * Defines the expansion screen's router and the function that builds and pushes the screen.
 */
#include "ExpandImageRouter.h"

#include "ExpandImageViewModel.h"
#include "navigation/HostingController.h"

#include <memory>

namespace
{

const QUrl expandImageViewUrl { QStringLiteral("qrc:/qt/qml/Quendra/Screens/ExpandImage/ExpandImageView.qml") };

} // namespace

ExpandImageRouter::ExpandImageRouter(PlatformViewController* root)
    : Router(root)
{
}

void pushExpandImage(const Router& from, QImage image, AITool tool, GenerationSession* session)
{
    auto* viewModel = new ExpandImageViewModel(std::move(image), std::move(tool), session);
    // The router is created in the callback with the pushed screen's own hosting controller as
    // root, so until then the view model has no router and back() does nothing.
    from.push(expandImageViewUrl, viewModel, [viewModel](HostingController* controller) {
        viewModel->setRouter(std::make_unique<ExpandImageRouter>(controller));
    });
}
