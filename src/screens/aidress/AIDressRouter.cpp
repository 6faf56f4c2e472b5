#include "AIDressRouter.h"

#include "AIDressViewModel.h"

AIDressRouter::AIDressRouter(PlatformViewController* root)
    : Router(root)
{
}

void AIDressRouter::showImagePicker(ImagePickerController::SourceType source, QObject* delegate) const
{
    // The page keeps only the photos' upload size, so the picker need not decode more.
    if (PlatformViewController* presenter = root())
        ImagePickerController::present(source, delegate, *presenter, ImagePickerController::PhotoUse::upload);
}

std::shared_ptr<AIDressViewModel> makeAIDressPage(PlatformViewController* root, GenerationSession* session)
{
    auto viewModel = std::make_shared<AIDressViewModel>(session);
    viewModel->router = std::make_unique<AIDressRouter>(root);
    return viewModel;
}
