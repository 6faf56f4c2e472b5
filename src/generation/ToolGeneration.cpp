/*
 * Hands one tool request to the generation session and waits for it to finish. The request lambda
 * copies the image and tool, so it stays valid whenever the session calls it, and passes
 * std::nullopt as the generator's third argument. The remaining options name the preview's source,
 * its original and the tool that made it, the history record to write, a haptic, and the failure
 * toast's duration.
 */
#include "generation/ToolGeneration.h"

#include "generation/GenerationPipeline.h"
#include "generation/GenerationSession.h"
#include "services/ImageGenerator.h"

namespace
{

// Seconds the failure toast stays up; passed as the session option of the same name.
constexpr double failureToastSeconds = 3;

} // namespace

QCoro::Task<> generateToolResult(
    QImage image, AITool tool, GenerationSession& session, QPointer<PlatformViewController> previewFrom)
{
    QCoro::Task<GenerationOutcome> running = session.run({
        .request
        = [image, tool](ImageGenerator& generator) { return generator.generateTool(image, tool, std::nullopt); },
        .history = HistoryRecord::afterPreview,
        .previewFrom = std::move(previewFrom),
        .previewOriginal = image,
        .previewMadeBy = tool,
        .failureToastSeconds = failureToastSeconds,
        .haptic = true,
        .processingTitle = std::nullopt,
    });
    co_await running;
}
