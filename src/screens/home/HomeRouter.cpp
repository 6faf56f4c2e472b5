#include "HomeRouter.h"

#include "screens/expandimage/ExpandImageRouter.h"
#include "screens/genderpicker/GenderPickerRouter.h"
#include "screens/imagepicker/ImagePickerRouter.h"
#include "screens/itemspicker/ItemsPickerRouter.h"
#include "screens/titleinput/TitleInputRouter.h"

HomeRouter::HomeRouter(PlatformViewController* root)
    : Router(root)
{
}

HomeRouter::~HomeRouter() = default;

void HomeRouter::showGenderPicker(std::shared_ptr<GeneratorPayload> payload) const
{
    pushGenderPicker(*this, std::move(payload));
}

void HomeRouter::showItemsPicker(std::shared_ptr<GeneratorPayload> payload) const
{
    pushItemsPicker(*this, std::move(payload));
}

void HomeRouter::showTitleInput(std::shared_ptr<GeneratorPayload> payload) const
{
    pushTitleInput(*this, std::move(payload));
}

void HomeRouter::showImagePicker(std::shared_ptr<GeneratorPayload> payload) const
{
    pushImagePicker(*this, std::move(payload));
}

void HomeRouter::showExpandImage(QImage image, AITool tool) const
{
    pushExpandImage(*this, std::move(image), std::move(tool));
}
