/*
 * Creates the Outfit page's router and pairs it with a new view model.
 */
#include "AIDressRouter.h"

#include "AIDressViewModel.h"

AIDressRouter::AIDressRouter(PlatformViewController* root)
    : Router(root)
{
}

std::shared_ptr<AIDressViewModel> makeAIDressPage(PlatformViewController* root, GenerationSession* session)
{
    auto viewModel = std::make_shared<AIDressViewModel>(session);
    // The view model owns its router.
    viewModel->router = std::make_unique<AIDressRouter>(root);
    return viewModel;
}
