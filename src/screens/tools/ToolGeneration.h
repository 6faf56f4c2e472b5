#pragma once

#include "models/Catalogue.h"

#include <QCoroTask>
#include <QImage>
#include <QPointer>

class ResultRoutable;
class RootViewModel;

// Runs one tool on a photo from a page of the main frame: a medium haptic, the processing
// overlay, the tool request without a prompt, then the tool preview with the photo as its
// original and one history record, or a 3-second popup with the error. `router` belongs to
// `owner` and is used only while the owner lives. Nothing starts while the main frame's
// processing overlay is up.
QCoro::Task<> generateToolResult(QImage image, AITool tool, QPointer<RootViewModel> rootViewModel,
    QPointer<QObject> owner, const ResultRoutable* router);
