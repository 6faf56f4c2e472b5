#pragma once

#include "models/Catalogue.h"
#include "platform/PlatformViewController.h"

#include <QCoroTask>
#include <QImage>
#include <QPointer>

#include <functional>
#include <optional>
#include <variant>

class ImageGenerator;

// Whether a result goes into the history, and on which side of the preview's opening.
enum class HistoryRecord { none, beforePreview, afterPreview };

enum class GenerationOutcome { ignored, succeeded, failed };

// One screen's generation: what it sends and what its result or failure shows.
struct GenerationRun {
    // Starts the request on the run's generator.
    std::function<QCoro::Task<QImage>(ImageGenerator&)> request;
    HistoryRecord history = HistoryRecord::afterPreview;
    // The preview is pushed above this controller; it is not shown once the controller is gone.
    QPointer<PlatformViewController> previewFrom;
    std::optional<QImage> previewOriginal;
    std::variant<std::optional<Style>, AITool> previewMadeBy;
    // How long a failure's message shows.
    double failureToastSeconds = 3;
    // A medium haptic as the run starts.
    bool haptic = false;
    // The screen's loading flags: raised as the run starts, lowered as it ends.
    std::function<void(bool)> setLoading;
};

// Runs one generation: loading flags up, the request, then the preview and the history record
// in the run's order, or a toast with the failure's message; loading flags down. One
// generation at a time: a start while another runs is ignored.
QCoro::Task<GenerationOutcome> generateResult(GenerationRun run);
