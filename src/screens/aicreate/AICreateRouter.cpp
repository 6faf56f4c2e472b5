/*
 * Builds the Create page's view model with a router that presents the photo picker from the given
 * root; without a root, asking for the picker does nothing.
 */
#include "AICreateRouter.h"

#include "AICreateViewModel.h"
#include "platform/PhotoPickerController.h"

AICreateRouter::AICreateRouter(PlatformViewController* root)
    : Router(root)
{
}

void AICreateRouter::showPhotoPicker(QObject* delegate) const
{
    PlatformViewController* presenter = root();
    if (!presenter)
        return;
    // The picker answers the delegate directly; nothing comes back through the router.
    auto* picker = new PhotoPickerController({ selectionLimit, true });
    picker->setDelegate(delegate);
    presenter->present(picker, true);
}

std::shared_ptr<AICreateViewModel> makeAICreatePage(PlatformViewController* root, GenerationSession* session)
{
    auto viewModel = std::make_shared<AICreateViewModel>(session);
    viewModel->router = std::make_unique<AICreateRouter>(root);
    return viewModel;
}
