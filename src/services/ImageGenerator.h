#pragma once

#include "models/Catalogue.h"
#include "models/GeneratorPayload.h"
#include "platform/BackgroundTasks.h"

#include <QImage>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

// Runs one generation on the backend. Around each request the idle timer is off and a
// background task "network-request" is held; both are released a few seconds after the answer.
// Create one per generation; the release outlives the instance when needed.
class ImageGenerator
{
public:
    // How long the idle timer stays off and the background task held after an answer.
    static constexpr std::chrono::seconds defaultEndStepDelay { 5 };
    // The secure store's key of the number of style generations started so far.
    static const QString generationCountKey;

    explicit ImageGenerator(std::chrono::milliseconds endStepDelay = defaultEndStepDelay);

    QCoro::Task<QImage> generate(std::shared_ptr<GeneratorPayload> payload);
    QCoro::Task<QImage> generateTool(QImage image, AITool tool, std::optional<QString> prompt);
    QCoro::Task<QImage> generateCreate(QList<QImage> images, QString prompt);
    // The photo of the user first, the photo of the clothes last.
    QCoro::Task<QImage> generateClothes(QList<QImage> images);

    // Ends this generator's background task, if it still holds one.
    void endBackgroundTask();
    BackgroundTaskIdentifier taskId() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
