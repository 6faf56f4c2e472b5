#pragma once

#include "navigation/Routers.h"
#include "navigation/ScreenRequests.h"

#include <QImage>

// Router of the result preview.
class ImagePreviewRouter : public NavigationRouter
{
public:
    explicit ImagePreviewRouter(PlatformViewController* root)
        : Router(root)
    {
    }

    // Back to the main frame.
    void closeToRoot() const;
    // The share sheet for the image over the top view controller; nothing without one. A save
    // to a file is reported in a toast.
    void shareImage(const QImage& image) const;
    // Asks for a store review at the 1st, 7th, 13th ... preview opened.
    void requestReviewIfNeeded() const;
};

// Builds the preview for the result and pushes it above `from`'s root; nothing is made or
// logged once that root or its navigation controller is gone.
void pushPreview(const Router& from, PreviewRequest request);
