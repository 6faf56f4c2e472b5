#pragma once

#include "models/Catalogue.h"
#include "navigation/ScreenRequests.h"
#include "platform/PlatformViewController.h"
#include "services/DataBase.h"

#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class ImageGenerator;

// Whether a result goes into the history, and on which side of the preview's opening.
enum class HistoryRecord { none, beforePreview, afterPreview };

enum class GenerationOutcome { ignored, succeeded, failed };

// Starts a screen's request on the run's generator.
using GenerationRequest = std::function<QCoro::Task<QImage>(ImageGenerator&)>;

// One screen's generation: what it sends and what its result or failure shows.
struct GenerationRun {
    GenerationRequest request;
    HistoryRecord history = HistoryRecord::afterPreview;
    // The preview is pushed above this controller; it is not shown once the controller is gone.
    QPointer<PlatformViewController> previewFrom;
    std::optional<QImage> previewOriginal;
    PreviewMadeBy previewMadeBy;
    // How long a failure's message shows.
    double failureToastSeconds = 3;
    // A medium haptic as the run starts.
    bool haptic = false;
    // The processing screen's fixed title; without one it shows changing messages.
    std::optional<QString> processingTitle;
};

// Runs one generation's request, then the preview and the record in `history` in the run's
// order, or a toast with the failure's message.
QCoro::Task<GenerationOutcome> generateResult(GenerationRun run, DataBase history);
