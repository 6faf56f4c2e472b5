/*
 * Turns a preview request into a view model, pushes its QML view, and gives it a router made from
 * the new hosting controller. The router goes back to the root, shares the image from the top view
 * controller and rations store review requests. Requests carry either the AI tool or the optional
 * style behind the result.
 */
#include "ImagePreviewRouter.h"

#include "ImagePreviewViewModel.h"
#include "navigation/HostingController.h"

#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/ShareSheet.h"
#include "platform/StoreReview.h"
#include "services/Storage.h"

namespace
{

const QUrl previewViewUrl { QStringLiteral("qrc:/qt/qml/Quendra/Screens/Preview/ImagePreviewView.qml") };

// An AITool in `madeBy` picks the tool constructor, which can turn blending on; otherwise the
// variant is read as an optional style.
ImagePreviewViewModel* makePreview(PreviewRequest request, ImagePreviewServices services)
{
    if (auto* tool = std::get_if<AITool>(&request.madeBy))
        return new ImagePreviewViewModel(
            std::move(request.image), std::move(request.original), std::move(*tool), std::move(services));
    return new ImagePreviewViewModel(std::move(request.image), std::move(request.original),
        std::move(std::get<std::optional<Style>>(request.madeBy)), std::move(services));
}

} // namespace

void ImagePreviewRouter::closeToRoot() const
{
    // Does nothing when the root controller is gone or sits in no navigation controller.
    if (PlatformViewController* controller = root()) {
        if (auto* navigation = controller->navigationController())
            navigation->popToRootViewController(true);
    }
}

void ImagePreviewRouter::shareImage(const QImage& image) const
{
    PlatformViewController* top = m_services.application->topViewController();
    if (!top)
        return;
    auto* sheet = new ShareSheetController({ QVariant::fromValue(image) });
    // Captures only the toast presenter, so the save-to-file toast still appears if the router is
    // gone by the time the sheet finishes.
    sheet->setCompletionHandler([toasts = m_services.toasts](
                                    ShareSheetController::Activity activity, bool completed, const QString& savedFile) {
        ImagePreviewViewModel::onShareFinished(*toasts, activity, completed, savedFile);
    });
    top->present(sheet, true);
}

void ImagePreviewRouter::requestReviewIfNeeded() const
{
    // The count is read before the increment. Absent (first preview) asks and stores 1; count 6
    // asks and stores 7; count 12 asks again; counts 1 to 5 only increment.
    const std::optional<int> count = m_services.storage->storedValue<int>(StorageKey::rateRequestCount);
    if (!count || *count % 6 == 0)
        m_services.storeReview->requestReview();
    m_services.storage->storeValue(count.value_or(0) + 1, StorageKey::rateRequestCount);
}

void pushPreview(const Router& from, PreviewRequest request, ImagePreviewServices services,
    ImagePreviewRouterServices routerServices)
{
    // Checked before anything is built, so an unpushable request creates no view model and logs no
    // screen view.
    if (!from.canPush())
        return;
    ImagePreviewViewModel* viewModel = makePreview(std::move(request), std::move(services));
    // The router is attached only once the hosting controller exists, with that controller as its
    // root. Until then the view model's router-dependent actions do nothing.
    from.push(previewViewUrl, viewModel, [viewModel, routerServices](HostingController* controller) {
        viewModel->setRouter(std::make_unique<ImagePreviewRouter>(controller, routerServices));
    });
}
