/*
 * Builds an image preview view model from a finished image, its optional original and either the
 * style or the tool that made it, then pushes the preview view. The new screen gets its router
 * only once the push hands over its hosting controller.
 */
#include "ResultRoutable.h"

#include "ImagePreviewRouter.h"
#include "ImagePreviewViewModel.h"
#include "navigation/HostingController.h"

namespace
{

const QUrl previewViewUrl { QStringLiteral("qrc:/qt/qml/Quendra/Screens/Preview/ImagePreviewView.qml") };

} // namespace

void ResultRoutable::showImagePreview(QImage image, std::optional<QImage> original, std::optional<Style> style) const
{
    // Returns before anything is allocated, so a refused push creates no view model.
    if (!canPush())
        return;
    pushPreview(new ImagePreviewViewModel(std::move(image), std::move(original), std::move(style)));
}

void ResultRoutable::showToolPreview(QImage image, std::optional<QImage> original, AITool tool) const
{
    if (!canPush())
        return;
    pushPreview(new ImagePreviewViewModel(std::move(image), std::move(original), std::move(tool)));
}

void ResultRoutable::pushPreview(ImagePreviewViewModel* viewModel) const
{
    // The router wraps the controller that hosts the pushed view, so later navigation starts from
    // the preview screen.
    push(previewViewUrl, viewModel, [viewModel](HostingController* controller) {
        viewModel->setRouter(std::make_unique<ImagePreviewRouter>(controller));
    });
}
