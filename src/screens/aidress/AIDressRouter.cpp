#include "AIDressRouter.h"

#include "AIDressViewModel.h"

AIDressRouter::AIDressRouter(PlatformViewController* root)
    : Router(root)
{
}

void AIDressRouter::showImagePicker(ImagePickerController::SourceType source, QObject* delegate) const
{
    if (PlatformViewController* presenter = root())
        ImagePickerController::present(source, delegate, *presenter);
}

std::shared_ptr<AIDressViewModel> makeAIDressPage(PlatformViewController* root, RootViewModel* rootViewModel)
{
    auto viewModel = std::make_shared<AIDressViewModel>(rootViewModel);
    viewModel->router = std::make_unique<AIDressRouter>(root);
    return viewModel;
}
