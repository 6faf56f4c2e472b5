#pragma once

#include "navigation/Routers.h"

class QObject;

// Router of the filter screen.
class FilterViewRouter : public NavigationRouter
{
public:
    explicit FilterViewRouter(PlatformViewController* root)
        : Router(root)
    {
    }

    // Presents the photo library over root with `delegate` (an ImagePickerControllerDelegate)
    // receiving the result; nothing happens once root is gone.
    void pickImage(QObject* delegate) const;
};
