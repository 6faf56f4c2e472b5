#include "app/ScreenBindings.h"

#include "navigation/ScreenRequests.h"
#include "screens/expandimage/ExpandImageRouter.h"
#include "screens/genderpicker/GenderPickerRouter.h"
#include "screens/history/HistoryRouter.h"
#include "screens/imagepicker/ImagePickerRouter.h"
#include "screens/itemspicker/ItemsPickerRouter.h"
#include "screens/preview/ImagePreviewRouter.h"
#include "screens/titleinput/TitleInputRouter.h"

void bindScreenRequests()
{
    ScreenRequests::bind({
        .preview = pushPreview,
        .styleSteps = {
            { Routing::gender, pushGenderPicker },
            { Routing::items, pushItemsPicker },
            { Routing::box, pushTitleInput },
            { Routing::photoPicker, pushImagePicker },
        },
        .history = pushHistory,
        .expansion = pushExpandImage,
    });
}
