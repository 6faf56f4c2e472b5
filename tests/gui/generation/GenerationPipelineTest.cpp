/*
 * Runs every image-generating screen end to end against a local HTTP server and checks what one
 * press of its Generate produces. It expects one request to the right path and a preview with the
 * right image, original, style and tool. It also checks for a history record or none, and on
 * failure a single toast. The server lives for the whole process and is reached through
 * QUENDRA_BACKEND_URL, which is set before the suite builds its AppConfig. For each EntryPoint,
 * prepare opens the screen and returns a callable that starts its run. The tests then wait on the
 * navigation stack, the recorded requests, the popups and the history database.
 */
#include "support/FormBody.h"
#include "support/GenerationAnswers.h"
#include "support/HistoryFolder.h"
#include "support/HttplibServer.h"
#include "support/PreviewFixture.h"
#include "support/TestSupport.h"

#include "models/AppConfig.h"
#include "platform/Haptics.h"
#include "platform/ImagePickerController.h"
#include "screens/aicreate/AICreateRouter.h"
#include "screens/aicreate/AICreateViewModel.h"
#include "screens/aidress/AIDressRouter.h"
#include "screens/aidress/AIDressViewModel.h"
#include "screens/expandimage/ExpandImageRouter.h"
#include "screens/expandimage/ExpandImageViewModel.h"
#include "screens/home/HomeViewModel.h"
#include "screens/imagepicker/ImagePickerRouter.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "services/DataBase.h"
#include "services/HistoryDatabase.h"
#include "services/KeychainStorage.h"
#include "services/PopupPresenter.h"
#include "services/PushService.h"
#include "ui/RootViewModel.h"

#include <QMutex>

#include "QuendraQmlPlugins.h"
#include "support/doubles/FakeCatalogue.h"
#include "support/doubles/InMemoryKeychain.h"
#include "support/doubles/PopupRecorder.h"

namespace
{

// Answers every generation endpoint with a small picture or, when told, with an error text,
// and counts the requests per path, keeping the photo ("image") of the last.
class GenerationBackend
{
public:
    GenerationBackend()
    {
        // The handler runs on the server's threads. It decodes the photo from the body before
        // taking the mutex, then records the path and photo and answers with the current error
        // text.
        const auto handler = [this](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
            const QImage photo = sentPhoto(wholeBody(reader));
            QMutexLocker lock(&m_mutex);
            m_paths.append(QString::fromStdString(request.path));
            m_lastImage = photo;
            response.set_content(generationAnswerBody(m_error), "application/json");
        };
        // One handler serves all four endpoints; start comes last, so every route is registered
        // before a request can arrive.
        for (const char* path : { "/3dbox/v2/generate", "/aitool", "/aicreate", "/aiclothes" })
            m_server.server().Post(path, handler);
        m_server.start();
    }

    QString url() const { return m_server.url(QString()); }

    // Each test calls this first. It clears the paths and sets the error, but leaves the last
    // image, which is only checked for entries that send their photo.
    void reset(std::string error)
    {
        QMutexLocker lock(&m_mutex);
        m_paths.clear();
        m_error = std::move(error);
    }

    QStringList paths() const
    {
        QMutexLocker lock(&m_mutex);
        return m_paths;
    }

    QImage lastImage() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lastImage;
    }

private:
    HttplibServer m_server;
    mutable QMutex m_mutex;
    QStringList m_paths;
    QImage m_lastImage;
    std::string m_error;
};

GenerationBackend& backend()
{
    // The function-local static starts the server on first use and keeps it, with its URL, for the
    // rest of the process, so the URL read in SetUpTestSuite stays valid.
    static GenerationBackend instance;
    return instance;
}

enum class Entry { stylePhoto, homeTool, expansion, create, outfit };

// What each screen's run must do: its request (with the screen's photo as its "image" or not), its
// history record, what the preview shows beside the result, and how long a failure's toast stays.
struct EntryPoint {
    const char* name;
    Entry entry;
    const char* path;
    bool sendsPhotoAsImage;
    bool keptInHistory;
    bool photoAsOriginal;
    // The id the preview must report as its style or tool, or nullopt when it must report none.
    std::optional<const char*> styleId;
    std::optional<const char*> toolId;
    double toastSeconds;
};

// Lets GoogleTest print a parameter by its name alone.
void PrintTo(const EntryPoint& point, std::ostream* out)
{
    *out << point.name;
}

const EntryPoint entryPoints[] = {
    // A style's preview neither shows nor blends the photo, so it is not handed to it.
    { "StylePhoto", Entry::stylePhoto, "/3dbox/v2/generate", true, true, false, "toon", std::nullopt, 3 },
    { "HomeTool", Entry::homeTool, "/aitool", true, true, true, std::nullopt, "flashlight", 3 },
    { "Expansion", Entry::expansion, "/aitool", true, false, false, std::nullopt, "expand_image", 2 },
    { "Create", Entry::create, "/aicreate", false, true, false, std::nullopt, std::nullopt, 3 },
    { "Outfit", Entry::outfit, "/aiclothes", false, true, false, std::nullopt, std::nullopt, 3 },
};

// Only makes Router's constructors usable here, so that a router on root can be handed to the push
// functions.
class RootRouter : public Router
{
public:
    using Router::Router;
};

class GenerationPipeline : public PreviewFixture, public ::testing::WithParamInterface<EntryPoint>
{
protected:
    static void SetUpTestSuite()
    {
        // The URL must be in the environment before AppConfig::fromEnvironment reads it; this
        // happens once, before any screen sends a request.
        qputenv("QUENDRA_BACKEND_URL", backend().url().toUtf8());
        AppConfig::setShared(AppConfig::fromEnvironment());
    }

    void SetUp() override
    {
        PreviewFixture::SetUp();
        KeychainStorage::setShared(std::make_shared<KeychainStorage>(std::make_shared<InMemoryKeychain>()));
        Storage::shared()->storeValue(true, StorageKey::isUserConfirmUploading);
        // A popup left from the previous test is dismissed and waited out, then the recorder is
        // cleared, so shownPopups holds only this test's popups.
        PopupPresenter::dismiss();
        ASSERT_TRUE(QTest::qWaitFor([] { return !PopupPresenter::isShown(); }));
        clearShownPopups();
    }

    void TearDown() override
    {
        PopupPresenter::dismiss();
        PreviewFixture::TearDown();
    }

    static int historyCount() { return static_cast<int>(HistoryFolder::history().open()->objectsNewestFirst().size()); }

    ImagePreviewViewModel* shownPreview() const
    {
        auto* top = qobject_cast<HostingController*>(navigation->topViewController());
        return top ? qobject_cast<ImagePreviewViewModel*>(top->viewModel()) : nullptr;
    }

    template <class ViewModel> ViewModel* topViewModel() const
    {
        auto* top = qobject_cast<HostingController*>(navigation->topViewController());
        return top ? qobject_cast<ViewModel*>(top->viewModel()) : nullptr;
    }

    // Opens the entry's screen with everything its run needs and returns its "Generate".
    std::function<void()> prepare(Entry entry)
    {
        const AITool flashlight { QStringLiteral("flashlight"), QStringLiteral("Flashlight"), QString(), false };
        switch (entry) {
        case Entry::stylePhoto: {
            auto payload = std::make_shared<GeneratorPayload>();
            payload->style = Style { QStringLiteral("toon"), QStringLiteral("Toon"), QString(), true, std::nullopt };
            payload->section.styles = { payload->style };
            // A screen that fails to open or take the photo yields an empty function, which the
            // test asserts on.
            pushImagePicker(RootRouter(root), payload, &session, { AnalyticsService::shared(), Haptics::shared() });
            if (!waitForTransitions())
                return {};
            auto* screen = topViewModel<ImagePickerViewModel>();
            ImagePickerController picker;
            screen->imagePickerControllerDidFinishPickingMedia(&picker, { std::nullopt, photo });
            if (!QTest::qWaitFor([&] { return screen->hasImage(); }))
                return {};
            // The photo is read back from the screen, so the sent-image and original checks
            // compare against what the screen actually holds.
            chosenPhoto = *screen->image();
            return [screen] { screen->generate(); };
        }
        case Entry::homeTool: {
            home = std::make_unique<HomeViewModel>(
                &rootViewModel, &session, std::make_shared<FakeCatalogue>(), *PushService::shared());
            home->setRouter(std::make_unique<HomeRouter>(root));
            // No screen is pushed for the home tool: the run starts from HomeViewModel directly,
            // with the photo and the flashlight tool.
            return [this, flashlight] { home->generateWithTool(photo, flashlight); };
        }
        case Entry::expansion: {
            pushExpandImage(RootRouter(root), photo,
                AITool { QStringLiteral("expand_image"), QStringLiteral("Expand"), QString(), false }, &session);
            if (!waitForTransitions())
                return {};
            auto* screen = topViewModel<ExpandImageViewModel>();
            return [screen] { screen->expand(ExpandRatio::ratio1x1); };
        }
        case Entry::create: {
            create = makeAICreatePage(root, &session);
            ImagePickerController picker;
            create->imagePickerControllerDidFinishPickingMedia(&picker, { std::nullopt, photo });
            if (!QTest::qWaitFor([&] { return create->imageCount() == 1; }))
                return {};
            return [this] { create->submitPromptEdit(); };
        }
        case Entry::outfit: {
            outfit = makeAIDressPage(root, &session);
            // The same photo is picked twice, first as the personal image and then as the clothes
            // image, with isPersonalImageSelection switched before each pick.
            for (const bool personal : { true, false }) {
                outfit->isPersonalImageSelection = personal;
                ImagePickerController picker;
                outfit->imagePickerControllerDidFinishPickingMedia(&picker, { std::nullopt, photo });
            }
            if (!QTest::qWaitFor([&] { return outfit->hasPersonalImage() && outfit->hasClothesImage(); }))
                return {};
            return [this] { outfit->submitTryOn(); };
        }
        }
        // Only reached for a value outside Entry; it returns empty, like a failed open.
        return {};
    }

    // The photo as the screen took it.
    QImage screensPhoto() const { return chosenPhoto.value_or(photo); }

    std::optional<QImage> originalFor(const EntryPoint& point) const
    {
        // Only entries with photoAsOriginal expect the preview to carry the screen's photo as its
        // original; the others expect nullopt.
        return point.photoAsOriginal ? std::optional(screensPhoto()) : std::nullopt;
    }

    // Every screen gets this 64×48 dark cyan photo.
    const QImage photo = filled(64, 48, Qt::darkCyan);
    std::optional<QImage> chosenPhoto;
    RootViewModel rootViewModel { Tab::home };
    std::unique_ptr<HomeViewModel> home;
    std::shared_ptr<AICreateViewModel> create;
    std::shared_ptr<AIDressViewModel> outfit;
};

} // namespace

TEST_P(GenerationPipeline, OneRequestThenThePreviewAndTheHistoryRecordOfTheScreen)
{
    const EntryPoint& point = GetParam();
    backend().reset({});
    const int historyBefore = historyCount();
    const std::function<void()> start = prepare(point.entry);
    ASSERT_TRUE(start) << "the screen could not be opened";
    const auto* below = navigation->topViewController();

    // Generate is pressed twice in a row. The request list must hold exactly one path, so the
    // second press sends nothing.
    start();
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPreview() != nullptr; }, 10000));
    EXPECT_EQ(backend().paths(), QStringList { QString::fromLatin1(point.path) }) << "the second start is ignored";
    ImagePreviewViewModel* preview = shownPreview();
    EXPECT_NE(navigation->topViewController(), below);
    // The preview must show the backend's answer, 12×8, rather than the 64×48 photo.
    EXPECT_EQ(preview->image().size(), QSize(12, 8));
    EXPECT_EQ(preview->originalimage(), originalFor(point));
    if (point.sendsPhotoAsImage) {
        const QImage sent = backend().lastImage();
        ASSERT_EQ(sent.size(), screensPhoto().size());
        // The sent photo may be re-encoded, so it is compared by a mean pixel difference below 2
        // rather than exactly.
        EXPECT_LT(meanDifference(sent, screensPhoto()), 2.0);
    }
    EXPECT_EQ(preview->style() ? std::optional(preview->style()->id) : std::nullopt,
        point.styleId ? std::optional(QString::fromLatin1(*point.styleId)) : std::nullopt);
    EXPECT_EQ(preview->tool() ? std::optional(preview->tool()->id) : std::nullopt,
        point.toolId ? std::optional(QString::fromLatin1(*point.toolId)) : std::nullopt);

    if (point.keptInHistory) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return historyCount() == historyBefore + 1; }));
    } else {
        // A record is written within a few event-loop turns of the preview; 200 ms is ample.
        QTest::qWait(200);
        EXPECT_EQ(historyCount(), historyBefore);
    }
    EXPECT_FALSE(session.isBusy());
    EXPECT_TRUE(shownPopups().isEmpty());
}

TEST_P(GenerationPipeline, AFailureIsAToastOfTheScreensLengthAndNothingElse)
{
    const EntryPoint& point = GetParam();
    backend().reset("Too many requests");
    const int historyBefore = historyCount();
    const std::function<void()> start = prepare(point.entry);
    ASSERT_TRUE(start) << "the screen could not be opened";
    // The stack size before the run; a failure must leave it unchanged, meaning no preview was
    // pushed.
    const int stacked = static_cast<int>(navigation->viewControllers().size());

    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return !shownPopups().isEmpty(); }, 10000));
    ASSERT_EQ(shownPopups().size(), 1);
    EXPECT_EQ(shownPopups().first().text, QStringLiteral("Too many requests"));
    // The toast must last the entry's toastSeconds: 2 for Expansion and 3 for the others.
    EXPECT_EQ(shownPopups().first().duration, point.toastSeconds);
    EXPECT_FALSE(shownPopups().first().icon.has_value());
    EXPECT_EQ(static_cast<int>(navigation->viewControllers().size()), stacked) << "no preview";
    EXPECT_EQ(historyCount(), historyBefore);
    // The session must be free again so the second run below can start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isBusy(); }));

    // With the error cleared, the same start must now reach a preview.
    backend().reset({});
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPreview() != nullptr; }, 10000)) << "a failed run ends the run";
    // The record comes after the preview: waited for here, it cannot land in the next test's count.
    if (point.keptInHistory) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return historyCount() == historyBefore + 1; }));
    }
}

// Instantiates the suite once for each entryPoints row and names each test by its row, as in
// FiveEntryPoints/GenerationPipeline.OneRequestThenThePreviewAndTheHistoryRecordOfTheScreen/Expansion.
INSTANTIATE_TEST_SUITE_P(FiveEntryPoints, GenerationPipeline, ::testing::ValuesIn(entryPoints),
    [](const ::testing::TestParamInfo<EntryPoint>& info) { return std::string(info.param.name); });
