/*
 * Runs a tool on a photo and uses the main frame's loading flag as its busy guard. The flag is
 * raised before the request and lowered after it, whether the request succeeds or throws. On
 * success the preview is shown if the owner still lives, and the result is saved to history.
 */
#include "ToolGeneration.h"

#include "models/AppError.h"
#include "platform/Haptics.h"
#include "screens/preview/ResultRoutable.h"
#include "services/ImageGenerator.h"
#include "services/ImageSaveService.h"
#include "services/PopupPresenter.h"
#include "ui/RootViewModel.h"

namespace
{

void setLoading(const QPointer<RootViewModel>& rootViewModel, bool loading)
{
    if (rootViewModel)
        rootViewModel->setIsLoading(loading);
}

} // namespace

QCoro::Task<> generateToolResult(QImage image, AITool tool, QPointer<RootViewModel> rootViewModel,
    QPointer<QObject> owner, const ResultRoutable* router)
{
    // One generation at a time: the main frame's flag is up while one runs.
    if (rootViewModel && rootViewModel->isLoading())
        co_return;
    Haptics::shared().impactOccurred(Haptics::Impact::medium);
    setLoading(rootViewModel, true);
    ImageGenerator generator;
    try {
        QCoro::Task<QImage> generating = generator.generateTool(image, tool, std::nullopt);
        const QImage result = co_await generating;
        // The preview needs a living owner and router, but the result goes to history either way.
        if (owner && router)
            router->showToolPreview(result, image, tool);
        ImageSaveService::saveToHistory(result);
    } catch (const std::exception& error) {
        PopupPresenter::show(localizedDescription(error), std::nullopt, 3);
    }
    setLoading(rootViewModel, false);
}
