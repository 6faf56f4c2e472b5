#pragma once

#include "models/Catalogue.h"

#include <QCoroTask>
#include <QImage>
#include <QPointer>

class PlatformViewController;
class GenerationSession;

// Runs one tool on a photo from a page of the main frame: a medium haptic, the processing
// overlay, the tool request without a prompt, then the tool preview above `previewFrom` with
// the photo as its original and one history record, or a 3-second popup with the error.
QCoro::Task<> generateToolResult(
    QImage image, AITool tool, GenerationSession& session, QPointer<PlatformViewController> previewFrom);
