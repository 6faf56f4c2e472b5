#include "FilterViewRouter.h"

#include "platform/ImagePickerController.h"

void FilterViewRouter::pickImage(QObject* delegate) const
{
    // A root that is already gone leaves the picker unshown.
    if (PlatformViewController* presenter = root())
        ImagePickerController::present(ImagePickerController::SourceType::photoLibrary, delegate, *presenter);
}
