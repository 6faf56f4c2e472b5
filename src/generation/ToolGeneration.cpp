#include "generation/ToolGeneration.h"

#include "generation/GenerationPipeline.h"
#include "services/ImageGenerator.h"
#include "ui/RootViewModel.h"

namespace
{

constexpr double failureToastSeconds = 3;

} // namespace

QCoro::Task<> generateToolResult(
    QImage image, AITool tool, QPointer<RootViewModel> rootViewModel, QPointer<PlatformViewController> previewFrom)
{
    QCoro::Task<GenerationOutcome> running = generateResult({
        .request
        = [image, tool](ImageGenerator& generator) { return generator.generateTool(image, tool, std::nullopt); },
        .history = HistoryRecord::afterPreview,
        .previewFrom = std::move(previewFrom),
        .previewOriginal = image,
        .previewMadeBy = tool,
        .failureToastSeconds = failureToastSeconds,
        .haptic = true,
        .setLoading =
            [rootViewModel](bool loading) {
                if (rootViewModel)
                    rootViewModel->setIsLoading(loading);
            },
    });
    co_await running;
}
