#include "ImagePreviewRouter.h"

#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/ShareSheet.h"
#include "platform/StoreReview.h"
#include "services/Storage.h"

void ImagePreviewRouter::closeToRoot() const
{
    if (PlatformViewController* controller = root()) {
        if (auto* navigation = controller->navigationController())
            navigation->popToRootViewController(true);
    }
}

void ImagePreviewRouter::shareImage(const QImage& image) const
{
    PlatformViewController* top = Application::shared().topViewController();
    if (!top)
        return;
    top->present(new ShareSheetController({ QVariant::fromValue(image) }), true);
}

void ImagePreviewRouter::requestReviewIfNeeded() const
{
    const std::optional<int> count = Storage::shared().storedValue<int>(StorageKey::rateRequestCount);
    if (!count || *count % 6 == 0)
        StoreReview::shared().requestReview();
    Storage::shared().storeValue(count.value_or(0) + 1, StorageKey::rateRequestCount);
}
