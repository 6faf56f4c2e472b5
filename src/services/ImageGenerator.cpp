#include "services/ImageGenerator.h"

#include "models/AppError.h"
#include "models/PhotoWork.h"
#include "models/UploadEncoding.h"
#include "platform/IdleTimer.h"
#include "services/BackendRequests.h"
#include "services/GenerationAnswer.h"
#include "services/KeychainStorage.h"

#include <QCoreApplication>
#include <QTimer>

#include <QCoroFuture>

#include <functional>
#include <utility>

struct ImageGenerator::State {
    BackgroundTaskIdentifier taskId = invalidBackgroundTask;
    std::chrono::milliseconds endStepDelay;

    void endBackgroundTask()
    {
        if (taskId == invalidBackgroundTask)
            return;
        BackgroundTasks::shared()->endBackgroundTask(taskId);
        taskId = invalidBackgroundTask;
    }
};

namespace
{

using State = ImageGenerator::State;
// Builds the request off the main thread from the stored count; absent when nothing can be sent.
using RequestBuilder = std::function<std::optional<AppAPI>(int count)>;

void startStep(const std::shared_ptr<State>& state)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [state] {
            IdleTimer::shared()->setIdleTimerDisabled(true);
            state->taskId = BackgroundTasks::shared()->beginBackgroundTask(
                QStringLiteral("network-request"), [state] { state->endBackgroundTask(); });
        },
        Qt::QueuedConnection);
}

void endStep(const std::shared_ptr<State>& state)
{
    QTimer::singleShot(state->endStepDelay, QCoreApplication::instance(), [state] {
        IdleTimer::shared()->setIdleTimerDisabled(false);
        state->endBackgroundTask();
    });
}

QCoro::Task<QImage> answeredImage(RequestBuilder build)
{
    auto reading = KeychainStorage::shared()->storedValue<int>(ImageGenerator::generationCountKey);
    const int count = (co_await reading).value_or(0);
    // One trip off the main thread builds the request and encodes its body.
    // Handed to the pool, so that what the request holds goes with the task once it has run.
    auto buildAndEncode = [build = std::move(build)](int count) -> std::optional<EncodedRequest> {
        const auto endpoint = build(count);
        if (!endpoint)
            return std::nullopt;
        EncodedRequest request = encodedRequest(*endpoint);
        // The answer is a picture, megabytes of base64 text.
        request.acceptsCompressedAnswer = false;
        return request;
    };
    auto building = runPhotoWork(std::move(buildAndEncode), count);
    auto request = co_await building;
    if (!request)
        throw AppError::imageToBase64();
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    auto sending = BackendRequests::send(std::move(*request));
    QByteArray body = co_await sending;
    // A picture's answer is megabytes of JSON: it is parsed off the main thread.
    auto decoding = answeredResultImage(std::move(body));
    QImage image = co_await decoding;
    co_return image;
}

QCoro::Task<QImage> generation(std::shared_ptr<State> state, RequestBuilder build)
{
    startStep(state);
    try {
        auto answering = answeredImage(std::move(build));
        QImage image = co_await answering;
        endStep(state);
        co_return image;
    } catch (...) {
        endStep(state);
        throw;
    }
}

QByteArrayList encodedEach(const QList<QImage>& images, const std::function<QByteArray(const QImage&)>& encode)
{
    QByteArrayList texts;
    for (const auto& image : images) {
        if (auto bytes = encode(image); !bytes.isEmpty())
            texts.append(base64Text(bytes));
    }
    return texts;
}

} // namespace

const QString ImageGenerator::generationCountKey = QStringLiteral("generationCount");

ImageGenerator::ImageGenerator(std::chrono::milliseconds endStepDelay)
    : m_state(std::make_shared<State>(State { invalidBackgroundTask, endStepDelay }))
{
}

QCoro::Task<QImage> ImageGenerator::generate(std::shared_ptr<GeneratorPayload> payload)
{
    // The screens keep writing their payload: the request reads a copy taken now. The copy is
    // handed over to be encoded, so that its photo goes once the body is built.
    return generation(m_state,
        [request = std::optional(AppAPI::generate(std::move(payload)).detached())](
            int) mutable -> std::optional<AppAPI> { return std::exchange(request, std::nullopt); });
}

QCoro::Task<QImage> ImageGenerator::generateTool(QImage image, AITool tool, std::optional<QString> prompt)
{
    return generation(m_state, [image, tool, prompt](int count) -> std::optional<AppAPI> {
        auto bytes = uploadJpegData(image, 1.0);
        if (bytes.isEmpty())
            return std::nullopt;
        return AppAPI::aiTool(tool, base64Text(bytes), prompt, count);
    });
}

QCoro::Task<QImage> ImageGenerator::generateCreate(QList<QImage> images, QString prompt)
{
    return generation(m_state, [images, prompt](int count) -> std::optional<AppAPI> {
        const auto jpeg = [](const QImage& image) { return jpegData(image, 1.0); };
        return AppAPI::aiCreate(encodedEach(images, jpeg), prompt, count);
    });
}

QCoro::Task<QImage> ImageGenerator::generateClothes(QList<QImage> images)
{
    return generation(m_state, [images](int count) -> std::optional<AppAPI> {
        auto texts = encodedEach(images, pngData);
        if (texts.isEmpty())
            return std::nullopt;
        return AppAPI::aiclothes(std::move(texts), count);
    });
}

void ImageGenerator::endBackgroundTask()
{
    m_state->endBackgroundTask();
}

BackgroundTaskIdentifier ImageGenerator::taskId() const
{
    return m_state->taskId;
}
