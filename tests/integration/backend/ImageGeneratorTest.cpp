/*
 * Integration tests that drive ImageGenerator against the shared StandinBackend. They check what
 * each kind of generation uploads, and how long the generator keeps a background task and the
 * disabled idle-timer flag after an answer or failure. SetUp resets the backend and installs a
 * fresh in-memory keychain and IdleTimer before any generator is built, so stored counts and flags
 * never cross tests. Generators get a short end-step delay, so the tests can wait for the delayed
 * release. TearDown waits past that delay so no end step lands in the next test. Requests are
 * checked through the backend's record of the last one, with its body decoded into ordered form
 * pairs.
 */
#include "support/StandinBackend.h"

#include "models/AppError.h"
#include "platform/BackgroundTasks.h"
#include "platform/IdleTimer.h"
#include "platform/Keychain.h"
#include "services/ImageGenerator.h"
#include "services/KeychainStorage.h"
#include "services/NetworkError.h"
#include "support/TaskRunner.h"
#include "support/doubles/InMemoryKeychain.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;

namespace
{

// One fixed AITool for every generateTool call, so tool requests differ only in their image and
// prompt.
AITool tool()
{
    return AITool { QStringLiteral("enhance"), QStringLiteral("Enhance"), QStringLiteral("https://x/y.jpg"), false };
}

// Decodes the body of the most recently recorded request into key/value pairs kept in body order.
// EncodingsAndCountOfEachKind relies on that order when it reads the images at form[0] and
// form[1].
QList<std::pair<QByteArray, QByteArray>> lastForm()
{
    return formPairs(bodyOf(StandinBackend::shared().lastRequest()));
}

QByteArray field(const FormPairs& form, const char* key)
{
    // Gives the first value for the key, or the text <absent> when the form lacks it, so a missing
    // field fails an equality check with a readable value.
    return formValues(form, key).value(0, "<absent>");
}

QImage uploaded(const QByteArray& base64, const char* format)
{
    // Turns an uploaded field back into a picture: base64 to bytes, decoded with the named format.
    // A null image means the field was not in that format.
    return QImage::fromData(QByteArray::fromBase64(base64), format);
}

bool isRunning(BackgroundTaskIdentifier identifier)
{
    return BackgroundTasks::shared()->runningTasks().contains(identifier);
}

class ImageGeneratorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StandinBackend::shared().reset();
        // Each test writes through its own keychain, so a generation count stored by one test is
        // not read by the next.
        KeychainStorage::setShared(std::make_shared<KeychainStorage>(keychain));
        IdleTimer::setShared(
            std::make_shared<IdleTimer>(nullptr)); // the flag alone; the desktop's screen saver stays untouched
        // Processes events already queued by the reset and the swaps before the test body starts.
        processEventsFor(0ms);
    }

    void TearDown() override
    {
        // Let every end step of the test run before the next one starts.
        processEventsFor(shortDelay + 100ms);
    }

    // End-step delay for every generator here: 300 ms instead of the 5 s default. TearDown waits
    // 400 ms, which is this delay plus 100 ms.
    static constexpr std::chrono::milliseconds shortDelay { 300 };
    std::shared_ptr<InMemoryKeychain> keychain = std::make_shared<InMemoryKeychain>();
    StandinBackend& backend = StandinBackend::shared();
};

} // namespace

TEST_F(ImageGeneratorTest, EndStepRunsAfterTheDelayOnSuccessAndFailure)
{
    // The screens make their generators with the default: five seconds after the answer.
    EXPECT_EQ(ImageGenerator::defaultEndStepDelay, std::chrono::seconds(5));
    // Runs once with an answer carrying base64 image data and once with a dropped connection; the
    // delayed end step must run in both.
    for (const std::string mode : { "base64", "drop" }) {
        backend.answerNextWith(mode.c_str());
        ImageGenerator generator(shortDelay);
        // A dropped connection is a network error, never an answer of any kind.
        bool failedWithoutAnswer = false;
        try {
            runTask(generator.generateTool(filledImage(40, 40), tool(), std::nullopt));
        } catch (const NetworkError&) {
            failedWithoutAnswer = true;
        }
        EXPECT_EQ(failedWithoutAnswer, mode == "drop") << mode;
        // The caller has its answer; the device stays awake and the task is held a while longer.
        const auto task = generator.taskId();
        EXPECT_NE(task, invalidBackgroundTask) << mode;
        EXPECT_TRUE(isRunning(task));
        EXPECT_EQ(BackgroundTasks::shared()->name(task), QStringLiteral("network-request"));
        EXPECT_TRUE(IdleTimer::shared()->isIdleTimerDisabled());

        EXPECT_TRUE(QTest::qWaitFor([&] { return !IdleTimer::shared()->isIdleTimerDisabled(); }, 30000)) << mode;
        EXPECT_FALSE(isRunning(task));
        // The end step also clears the generator's own id, so taskId reads invalid once the task
        // has ended.
        EXPECT_EQ(generator.taskId(), invalidBackgroundTask);
    }
}

TEST_F(ImageGeneratorTest, TwoGeneratorsEachEndTheirOwnTask)
{
    ImageGenerator quick(shortDelay);
    // The quick generator ends its task 300 ms after its answer, the slow one 1200 ms after. The
    // slow one runs first, so its task is the older one.
    ImageGenerator slow(shortDelay * 4);
    runTask(slow.generateTool(filledImage(20, 20), tool(), std::nullopt));
    runTask(quick.generateTool(filledImage(20, 20), tool(), std::nullopt));
    const auto quickTask = quick.taskId();
    const auto slowTask = slow.taskId();
    EXPECT_NE(quickTask, slowTask);

    // 450 ms: past quick's 300 ms and well short of slow's 1200 ms, so only quick's task has
    // ended.
    processEventsFor(shortDelay + 150ms);
    EXPECT_FALSE(isRunning(quickTask));
    EXPECT_TRUE(isRunning(slowTask));
    EXPECT_EQ(slow.taskId(), slowTask);

    // 900 ms more, 1350 ms in all, which is past slow's 1200 ms.
    processEventsFor(shortDelay * 3);
    EXPECT_FALSE(isRunning(slowTask));
}

TEST_F(ImageGeneratorTest, QuittingTheApplicationExpiresTheTaskAndTheEndStepFindsNothing)
{
    ImageGenerator generator(shortDelay);
    // The answer comes 400 ms late, and the quit at 150 ms expires the task while the request is
    // still awaited. The answer still arrives, and the idle flag stays disabled until the end
    // step, which finds no task left to end.
    backend.delayAnswers(400);
    auto generating = generator.generateTool(filledImage(20, 20), tool(), std::nullopt);
    runApplicationUntilQuit(150ms);
    EXPECT_EQ(generator.taskId(), invalidBackgroundTask) << "expired while the answer was still awaited";
    const auto image = runTask(std::move(generating));
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(generator.taskId(), invalidBackgroundTask);
    EXPECT_TRUE(IdleTimer::shared()->isIdleTimerDisabled());
    processEventsFor(shortDelay + 150ms);
    EXPECT_FALSE(IdleTimer::shared()->isIdleTimerDisabled());
    EXPECT_TRUE(BackgroundTasks::shared()->runningTasks().isEmpty());
}

TEST_F(ImageGeneratorTest, EncodingsAndCountOfEachKind)
{
    // A 1200×900 photo. Tool uploads are scaled to 960×720 (factor 0.8, aspect kept), while create
    // and clothes uploads keep the full size.
    const auto photo = filledImage(1200, 900, Qt::darkRed);
    ImageGenerator generator(shortDelay);

    runTask(generator.generateTool(photo, tool(), QStringLiteral("4:3")));
    auto form = lastForm();
    EXPECT_EQ(field(form, "number_of_gens"), "0"); // nothing stored yet
    EXPECT_EQ(field(form, "prompt"), "4:3");
    EXPECT_EQ(uploaded(field(form, "image"), "JPEG").size(), QSize(960, 720)); // downscaled

    // Writes the count straight into the keychain under the storage's service, so the next request
    // shows the count is read when the request is built.
    keychain->write(KeychainStorage::shared()->service(), QStringLiteral("generationCount"), "7");
    // The null image is dropped, leaving two encoded images ahead of the other fields.
    runTask(generator.generateCreate({ photo, QImage(), filledImage(30, 20) }, QStringLiteral("beach")));
    form = lastForm();
    ASSERT_EQ(form.size(), 4); // the image that does not encode is skipped
    EXPECT_EQ(uploaded(form[0].second, "JPEG").size(), QSize(1200, 900)); // full size
    EXPECT_EQ(uploaded(form[1].second, "JPEG").size(), QSize(30, 20));
    EXPECT_EQ(field(form, "number_of_gens"), "7");

    // Clothes uploads are PNG; the same photo sent twice encodes to identical fields.
    runTask(generator.generateClothes({ photo, photo }));
    form = lastForm();
    EXPECT_EQ(field(form, "personal_image"), field(form, "clothes_image"));
    EXPECT_EQ(uploaded(field(form, "personal_image"), "PNG").size(), QSize(1200, 900));

    auto payload = std::make_shared<GeneratorPayload>();
    payload->image = photo;
    payload->number_of_gens = 3;
    // The payload's own count of 3 wins over the stored 7. The style field is sent though this
    // payload sets no style.
    runTask(generator.generate(payload));
    form = lastForm();
    EXPECT_EQ(field(form, "number_of_gens"), "3"); // the payload's own count
    EXPECT_EQ(field(form, "style"), "babe");
    EXPECT_EQ(backend.lastRequest().at("path"), "/3dbox/v2/generate");
}

// Qt decodes a compressed answer on the UI thread: a 4 MB answer cost it tens of milliseconds.
TEST_F(ImageGeneratorTest, EveryKindAsksForItsPictureUncompressed)
{
    const auto photo = filledImage(40, 30, Qt::darkRed);
    auto payload = std::make_shared<GeneratorPayload>();
    payload->image = photo;
    ImageGenerator generator(shortDelay);
    // One launcher per kind of generation. Each request must carry Accept-Encoding: identity, and
    // its path is printed on failure.
    const std::function<QCoro::Task<QImage>()> kinds[] = {
        [&] { return generator.generate(payload); },
        [&] { return generator.generateTool(photo, tool(), std::nullopt); },
        [&] { return generator.generateCreate({ photo }, QStringLiteral("beach")); },
        [&] {
            return generator.generateClothes({ photo, photo });
        },
    };
    for (const auto& generate : kinds) {
        EXPECT_FALSE(runTask(generate()).isNull());
        EXPECT_EQ(backend.lastRequest().at("headers").value("Accept-Encoding", "<absent>"), "identity")
            << backend.lastRequest().at("path");
    }
}

TEST_F(ImageGeneratorTest, NothingToUploadFailsWithoutARequest)
{
    ImageGenerator generator(shortDelay);
    const auto unsupported = QStringLiteral("Unsupported image format. Check the image and try again.");
    // Returns the thrown error's localized text, or an empty string when the task succeeds, so a
    // call that wrongly succeeds fails the comparison.
    const auto failure = [](QCoro::Task<QImage> task) {
        try {
            runTask(std::move(task));
        } catch (const std::exception& error) {
            return localizedDescription(error);
        }
        return QString();
    };
    EXPECT_EQ(failure(generator.generateTool(QImage(), tool(), std::nullopt)), unsupported);
    EXPECT_EQ(failure(generator.generateClothes({ QImage(), QImage() })), unsupported);
    // Null images fail before anything is sent: the backend recorded no request at all.
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(ImageGeneratorTest, BackendErrorTextReachesTheCaller)
{
    backend.answerNextWith("error");
    ImageGenerator generator(shortDelay);
    try {
        runTask(generator.generateClothes({ filledImage(10, 10), filledImage(12, 12) }));
        ADD_FAILURE() << "an error answer must throw";
    } catch (const AppError& error) {
        // An error answer becomes an AppError of kind custom carrying the backend's text
        // unchanged.
        EXPECT_EQ(error.kind(), AppError::Kind::custom);
        EXPECT_EQ(error.localizedDescription(), QStringLiteral("The stand-in backend refused this photo."));
    }
}
