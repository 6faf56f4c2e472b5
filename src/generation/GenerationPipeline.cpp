/*
 * Runs one GenerationRun to its end: awaits the request, then saves and previews in the order the
 * run's history names, and turns any std::exception into a toast.
 */
#include "generation/GenerationPipeline.h"

#include "models/AppError.h"
#include "navigation/Routers.h"
#include "navigation/ScreenRequests.h"
#include "platform/DetachedTask.h"
#include "services/ImageGenerator.h"
#include "services/ImageSaveService.h"
#include "services/PopupPresenter.h"

namespace
{

void showPreview(const GenerationRun& run, const QImage& image)
{
    // A null QPointer means the controller was destroyed during the request, so no preview opens.
    if (!run.previewFrom)
        return;
    const Router from(run.previewFrom.data());
    ScreenRequests::showPreview(from, { image, run.previewOriginal, run.previewMadeBy });
}

} // namespace

QCoro::Task<GenerationOutcome> generateResult(GenerationRun run, DataBase history)
{
    ImageGenerator generator;
    GenerationOutcome outcome = GenerationOutcome::failed;
    try {
        // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
        QCoro::Task<QImage> requesting = run.request(generator);
        const QImage image = co_await requesting;
        // With beforePreview the save starts even if no preview opens; with none neither branch
        // saves.
        if (run.history == HistoryRecord::beforePreview)
            runDetached(ImageSaveService::saveToHistory(image, history));
        showPreview(run, image);
        if (run.history == HistoryRecord::afterPreview)
            runDetached(ImageSaveService::saveToHistory(image, history));
        outcome = GenerationOutcome::succeeded;
    } catch (const std::exception& error) {
        PopupPresenter::show(localizedDescription(error), std::nullopt, run.failureToastSeconds);
    }
    co_return outcome;
}
