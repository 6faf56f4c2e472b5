/*
 * Presents a photo-library image picker, with editing off, animated over the root controller; does
 * nothing when there is no root.
 */
#include "FilterViewRouter.h"

#include "platform/ImagePickerController.h"

void FilterViewRouter::pickImage(QObject* delegate) const
{
    PlatformViewController* presenter = root();
    if (!presenter)
        return;
    auto* picker = new ImagePickerController;
    picker->setDelegate(delegate);
    picker->setAllowsEditing(false);
    picker->setSourceType(ImagePickerController::SourceType::photoLibrary);
    presenter->present(picker, true);
}
