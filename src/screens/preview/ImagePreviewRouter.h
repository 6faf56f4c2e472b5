#pragma once

#include "navigation/Routers.h"
#include "navigation/ScreenRequests.h"

#include <QImage>

#include <memory>

class AnalyticsService;
class Application;
class Haptics;
class PhotoAlbum;
class RemoteService;
class Storage;
class StoreReview;
class ToastPresenter;

// What the preview uses: the remote configuration for the watermark, its analytics and haptics,
// the photo album it saves to and the toast that tells how that went.
struct ImagePreviewServices {
    std::shared_ptr<RemoteService> remote;
    std::shared_ptr<AnalyticsService> analytics;
    std::shared_ptr<Haptics> haptics;
    std::shared_ptr<PhotoAlbum> photoAlbum;
    std::shared_ptr<ToastPresenter> toasts;
};

// What the preview's router uses: the application for the top screen, the settings store that
// counts previews, the store review it asks for and the toast of a share saved to a file.
struct ImagePreviewRouterServices {
    std::shared_ptr<Application> application;
    std::shared_ptr<Storage> storage;
    std::shared_ptr<StoreReview> storeReview;
    std::shared_ptr<ToastPresenter> toasts;
};

// Router of the result preview.
class ImagePreviewRouter : public NavigationRouter
{
public:
    ImagePreviewRouter(PlatformViewController* root, ImagePreviewRouterServices services)
        : Router(root)
        , m_services(std::move(services))
    {
    }

    // Back to the main frame.
    void closeToRoot() const;
    // The share sheet for the image over the top view controller; nothing without one. A save
    // to a file is reported in a toast.
    void shareImage(const QImage& image) const;
    // Asks for a store review at the 1st, 7th, 13th ... preview opened.
    void requestReviewIfNeeded() const;

private:
    ImagePreviewRouterServices m_services;
};

// Builds the preview for the result and pushes it above `from`'s root; nothing is made or
// logged once that root or its navigation controller is gone.
void pushPreview(const Router& from, PreviewRequest request, ImagePreviewServices services,
    ImagePreviewRouterServices routerServices);
