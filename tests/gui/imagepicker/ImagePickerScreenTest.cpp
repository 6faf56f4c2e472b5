/*
 * Tests the image picker screen, pushed through pushImagePicker under PreviewFixture, against a
 * local HTTP server that refuses every style generation and records the photo each request
 * carried. SetUpTestSuite points the app configuration at that server. SetUp installs an in-memory
 * keychain and clears any toast left by earlier tests. open builds a payload whose section offers
 * three styles, pushes the screen, waits for the transition and returns the screen's view model.
 * pick calls chooseFromGallery and answers the presented picker controller as a user would. Tests
 * then check the content switch, photo lifetime, the style strip, consent, a failed generation and
 * photos picked from files.
 */
#include "support/FormBody.h"
#include "support/HistoryFolder.h"
#include "support/HttplibServer.h"
#include "support/PreviewFixture.h"
#include "support/TestSupport.h"

#include "generation/UploadConsent.h"
#include "models/AppConfig.h"
#include "models/ImageHelpers.h"
#include "platform/BackgroundTasks.h"
#include "platform/Haptics.h"
#include "platform/ImagePickerController.h"
#include "platform/Keychain.h"
#include "screens/imagepicker/ImagePickerRouter.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "services/API.h"
#include "services/ImageGenerator.h"
#include "services/KeychainStorage.h"
#include "services/PopupPresenter.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QQuickItem>
#include <QTemporaryDir>

#include "QuendraQmlPlugins.h"
#include "support/doubles/InMemoryKeychain.h"
#include "support/doubles/InMemoryUserDefaults.h"
#include "support/doubles/PopupRecorder.h"

namespace
{

// Adds nothing but Router's constructors, giving open a router object over the fixture's root to
// pass to pushImagePicker.
class RootRouter : public Router
{
public:
    using Router::Router;
};

// A style with the id as its title in upper case, so "toon" is titled "TOON". allowChange defaults
// to true and may be unset.
Style style(const char* id, std::optional<bool> allowChange = true)
{
    return Style { QString::fromLatin1(id), QString::fromLatin1(id).toUpper(), QString(), allowChange, std::nullopt };
}

// Refuses every style generation with an error text, keeping the photo it was sent.
class RefusingBackend
{
public:
    RefusingBackend()
    {
        // httplib runs handlers on its own threads, so the photo is decoded outside the lock and
        // appended under the mutex that photos() also takes. Every request answers with an error
        // body.
        m_server.server().Post("/3dbox/v2/generate",
            [this](const httplib::Request&, httplib::Response& response, const httplib::ContentReader& reader) {
                const QImage photo = sentPhoto(wholeBody(reader));
                QMutexLocker lock(&m_mutex);
                m_photos.append(photo);
                response.set_content(R"({"error":"Refused"})", "application/json");
            });
        m_server.start();
    }

    QString url() const { return m_server.url(QString()); }

    // The photo of each request, in order.
    QList<QImage> photos() const
    {
        // Returns a copy taken under the lock, so callers can read it while the server appends.
        QMutexLocker lock(&m_mutex);
        return m_photos;
    }

private:
    HttplibServer m_server;
    mutable QMutex m_mutex;
    QList<QImage> m_photos;
};

// One function-local server, started on first use and shared by every test in the suite, so the
// URL set in SetUpTestSuite stays valid throughout.
RefusingBackend& backend()
{
    static RefusingBackend instance;
    return instance;
}

class ImagePickerScreen : public PreviewFixture
{
protected:
    // The variable must be set before AppConfig reads the environment, and before any screen makes
    // a request.
    static void SetUpTestSuite()
    {
        // Every generation fails.
        qputenv("QUENDRA_BACKEND_URL", backend().url().toUtf8());
        AppConfig::setShared(AppConfig::fromEnvironment());
    }

    void SetUp() override
    {
        PreviewFixture::SetUp();
        // A new in-memory keychain per test, so the generation count one test stores does not leak
        // into the next.
        KeychainStorage::setShared(std::make_shared<KeychainStorage>(std::make_shared<InMemoryKeychain>()));
        // A toast left by an earlier test would make this test's toast wait its turn.
        PopupPresenter::dismiss();
        // Waits until no toast is shown, then clears the record, so shownPopups holds only this
        // test's toasts.
        ASSERT_TRUE(QTest::qWaitFor([] { return !PopupPresenter::isShown(); }));
        clearShownPopups();
    }

    // The screen pushed for a payload whose section offers toon, clay and lego.
    ImagePickerViewModel* open(Style chosen)
    {
        // A new payload per open, shared with the screen; tests read the style and count the
        // screen writes into it.
        payload = std::make_shared<GeneratorPayload>();
        payload->style = std::move(chosen);
        payload->section.styles = { style("toon"), style("clay"), style("lego") };
        pushImagePicker(RootRouter(root), payload, &session, { AnalyticsService::shared(), Haptics::shared() });
        // ADD_FAILURE is used because ASSERT_* cannot be used in a function returning a pointer.
        // Callers get nullptr and fail on it.
        if (!waitForTransitions()) {
            ADD_FAILURE() << "the push never settled";
            return nullptr;
        }
        // The top controller after the push hosts both the QML view, kept for item lookups, and
        // the screen's view model.
        auto* top = qobject_cast<HostingController*>(navigation->topViewController());
        shownView = top->hostedView();
        return qobject_cast<ImagePickerViewModel*>(top->viewModel());
    }

    QQuickItem* item(const char* name) const { return shownView->findChild<QQuickItem*>(QString::fromLatin1(name)); }

    // Returns void so ASSERT_NE may stop the pick. The photo goes in the second slot of the
    // result, the first being empty.
    void pick(ImagePickerViewModel* screen, const std::optional<QImage>& photo)
    {
        screen->chooseFromGallery();
        auto* picker = qobject_cast<ImagePickerController*>(navigation->topViewController()->presentedViewController());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->photoUse(), ImagePickerController::PhotoUse::upload) << "the screen keeps the upload size";
        screen->imagePickerControllerDidFinishPickingMedia(picker, { std::nullopt, photo });
    }

    std::shared_ptr<GeneratorPayload> payload;
    QQuickItem* shownView = nullptr;
};

} // namespace

TEST_F(ImagePickerScreen, PushShowsTheScreenWithTheBackSwipeOff)
{
    ImagePickerViewModel* screen = open(style("toon"));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->router(), nullptr);
    EXPECT_EQ(screen->router()->root(), navigation->topViewController());
    EXPECT_EQ(screen->payload(), payload);
    EXPECT_FALSE(qobject_cast<ViewController*>(navigation->topViewController())->isPopGestureEnabled());
    // Only one screen_view event, naming this screen.
    EXPECT_EQ(loggedEvents(QStringLiteral("screen_view")), QStringList { "screen_name=ImagePicker" });

    // A guarded pointer turns null once the model is deleted, which flushDeletions forces after
    // the pop.
    QPointer<ImagePickerViewModel> closed(screen);
    screen->back();
    ASSERT_TRUE(waitForTransitions());
    flushDeletions();
    EXPECT_TRUE(closed.isNull()) << "the model and its title timer end with the screen";
}

TEST_F(ImagePickerScreen, APickedPhotoIsReducedAndSwitchesTheContent)
{
    ImagePickerViewModel* screen = open(style("toon"));
    EXPECT_EQ(item("title")->property("text").toString(), QStringLiteral("Choose Photo"));
    EXPECT_TRUE(item("galleryButton")->isVisible());
    EXPECT_FALSE(item("generateButton")->isVisible());

    pick(screen, std::nullopt);
    // Neither an empty optional nor a null QImage may count as a pick.
    pick(screen, QImage());
    // A photo is shown within a few event-loop turns of its pick; 100 ms is ample.
    QTest::qWait(100);
    EXPECT_FALSE(screen->hasImage()) << "a pick without a photo changes nothing";

    pick(screen, filled(2400, 1200, Qt::darkCyan));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasImage(); }));
    // 2400 by 1200 becomes 1600 by 800, keeping the 2:1 shape.
    EXPECT_EQ(screen->image()->size(), QSize(1600, 800));
    EXPECT_EQ(item("title")->property("text").toString(), QStringLiteral("Select Style"));
    EXPECT_TRUE(item("generateButton")->isVisible());
    EXPECT_FALSE(item("galleryButton")->isVisible());

    screen->removeImage();
    EXPECT_FALSE(screen->hasImage());
    // The change_image event arrives later, so the test waits for it before checking that it
    // reports zero generations.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !loggedEvents(QStringLiteral("change_image")).isEmpty(); }));
    EXPECT_EQ(loggedEvents(QStringLiteral("change_image")), QStringList { "generations_count=0" });
    EXPECT_TRUE(item("galleryButton")->isVisible());
}

TEST_F(ImagePickerScreen, TheChosenPhotoStaysWhileItScalesOutAndGoesWithTheScreen)
{
    ImagePickerViewModel* screen = open(style("toon"));
    pick(screen, filled(2400, 1200, Qt::darkCyan));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasImage() && item("photo"); }));
    const QImage removed = *screen->image();
    EXPECT_EQ(item("photo")->property("image").value<QImage>(), removed);

    screen->removeImage();
    ASSERT_NE(item("photo"), nullptr);
    // Removing the photo must not blank the picture at once, since it still draws during the
    // scale-out.
    EXPECT_EQ(item("photo")->property("image").value<QImage>(), removed) << "drawn while it scales out";
    pick(screen, filled(2000, 1500, Qt::darkRed));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasImage(); }));
    const QImage chosen = *screen->image();

    // Decoded photos are megabytes: nothing may keep them once their screen has gone, not even
    // until the script engine next collects its garbage.
    screen->back();
    ASSERT_TRUE(waitForTransitions());
    flushDeletions();
    // isDetached is true when the test's copy is the only reference to the pixels, so no view,
    // model or script value still holds them.
    EXPECT_TRUE(removed.isDetached());
    EXPECT_TRUE(chosen.isDetached());
}

TEST_F(ImagePickerScreen, TheStripOffersTheSectionOrTheHintDependingOnTheStyle)
{
    // Runs with allowChange true, false and unset; only true shows the strip, and both other cases
    // show the hint.
    for (const std::optional<bool> allowed : { std::optional(true), std::optional(false), std::optional<bool>() }) {
        SCOPED_TRACE(allowed ? int(*allowed) : -1);
        ImagePickerViewModel* screen = open(style("clay", allowed));
        pick(screen, filled(400, 300, Qt::red));
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasImage(); }));
        const bool strip = allowed.value_or(false);
        EXPECT_EQ(item("styleStrip")->isVisible(), strip);
        EXPECT_EQ(item("styleHint")->isVisible(), !strip);
        screen->back();
        ASSERT_TRUE(waitForTransitions());
    }
    ImagePickerViewModel* screen = open(style("clay"));
    // Fatal mode aborts on any inconsistency the tester finds in the model.
    QAbstractItemModelTester cells(screen->sectionStyles(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const ChoiceListModel& styles = *screen->sectionStyles();
    EXPECT_EQ(styles.data(styles.index(2), ChoiceListModel::KeyRole).toString(), QStringLiteral("lego"));
    // clay is second among toon, clay and lego, so both indices start at 1.
    EXPECT_EQ(screen->initialStyleIndex(), 1);
    EXPECT_EQ(screen->selectedStyleIndex(), 1);
    screen->selectStyleAt(2);
    EXPECT_EQ(screen->style().id, QStringLiteral("lego"));
    EXPECT_EQ(payload->style.id, QStringLiteral("lego"));
    EXPECT_EQ(screen->selectedStyleIndex(), 2);
    // An id not in the section gives -1.
    EXPECT_EQ(open(style("unknown"))->selectedStyleIndex(), -1) << "a style outside the section lights no cell";
}

TEST_F(ImagePickerScreen, ConsentIsAskedUnlessStoredOrTheConfigurationCountsFiveImages)
{
    // Each case gives the remote configuration, whether consent is already stored, and whether
    // generate must open the alert. Only five images or stored consent skip it.
    const struct {
        const char* name;
        std::optional<QString> config;
        bool stored;
        bool asks;
    } cases[] = {
        { "fresh, no configuration", std::nullopt, false, true },
        { "fresh, one image", QStringLiteral(R"({"numberOfImages":1,"timeout":60})"), false, true },
        { "fresh, five images", QStringLiteral(R"({"numberOfImages":5,"timeout":60})"), false, false },
        { "stored consent", QStringLiteral(R"({"numberOfImages":1,"timeout":60})"), true, false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        setRemoteConfig(entry.config);
        // A fresh storage per case, so consent stored in one case does not carry into the next.
        Storage::setShared(
            std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
        if (entry.stored)
            Storage::shared()->storeValue(true, StorageKey::isUserConfirmUploading);
        // The previous case's alert was closed.
        session.setConsentPresented(false);
        ImagePickerViewModel* screen = open(style("toon"));
        // No photo was picked, so generate may ask for consent but must not start a generation.
        screen->generate();
        // The consent alert is presented on the next event-loop turns; 50 ms is ample.
        QTest::qWait(50);
        EXPECT_EQ(session.isConsentPresented(), entry.asks);
        EXPECT_FALSE(session.isBusy()) << "no photo, no generation";
        screen->back();
        ASSERT_TRUE(waitForTransitions());
    }

    // With no configuration and nothing stored, confirming the alert must store consent and let
    // the generation run. The refusing server then ends it.
    setRemoteConfig(std::nullopt);
    Storage::setShared(
        std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
    ImagePickerViewModel* screen = open(style("toon"));
    pick(screen, filled(400, 300, Qt::red));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasImage(); }));
    screen->generate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.isConsentPresented(); }));
    session.setConsentPresented(false);
    session.confirmUpload();
    EXPECT_EQ(Storage::shared()->storedValue<bool>(StorageKey::isUserConfirmUploading), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.isBusy(); }));
    // Up to 10 s for the refused request to come back and end the generation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isBusy(); }, 10000));
    EXPECT_TRUE(UploadConsent::isStored()) << "a new screen starts allowed";
}

TEST_F(ImagePickerScreen, AFailedGenerationCountsLogsToastsAndKeepsThePhoto)
{
    Storage::shared()->storeValue(true, StorageKey::isUserConfirmUploading);
    // A stored count of 4, so the single count this run makes takes it to 5.
    KeychainStorage::shared()->storeValue(4, ImageGenerator::generationCountKey);
    ImagePickerViewModel* screen = open(style("toon"));
    pick(screen, filled(400, 300, Qt::red));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasImage(); }));
    const QImage photo = *screen->image();
    // Index 1 of toon, clay and lego picks clay, written through to the payload.
    screen->selectStyleAt(1);

    screen->generate();
    // A second call right after the first must not count or start a second generation.
    screen->generate();
    // The count is read off this thread before the request is made.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !loggedEvents(QStringLiteral("generate_started")).isEmpty(); }));
    EXPECT_EQ(payload->number_of_gens, 4);
    EXPECT_EQ(payload->style.id, QStringLiteral("clay"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.isBusy(); }));
    // A background task is held while generating and released once the generation ends.
    EXPECT_NE(API::backgroundTask, invalidBackgroundTask);
    EXPECT_EQ(BackgroundTasks::shared()->name(API::backgroundTask), QStringLiteral("ImageGeneration"));
    EXPECT_TRUE(
        generationLayer()->findChild<QQuickItem*>(QStringLiteral("processingOverlay"))->property("active").toBool());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isBusy(); }, 10000));
    const QImage sent = backend().photos().constLast();
    ASSERT_EQ(sent.size(), photo.size()) << "the screen's photo is the one sent";
    // The photo the server decoded is compared by average pixel difference, allowed below 2.
    EXPECT_LT(meanDifference(sent, photo), 2.0);
    EXPECT_EQ(API::backgroundTask, invalidBackgroundTask);
    EXPECT_EQ(QCoro::waitFor(KeychainStorage::shared()->storedValue<int>(ImageGenerator::generationCountKey)), 5)
        << "counted once, and kept after the failure";
    // The start event carries the count read before counting, and the failure event the count
    // after: 4, then 5.
    EXPECT_EQ(loggedEvents(QStringLiteral("generate_started")), QStringList { "generations_count=4,style=clay" });
    EXPECT_EQ(loggedEvents(QStringLiteral("generate_failed")), QStringList { "generations_count=5,style=clay" });
    // Exactly one toast, lasting 3 seconds, and the screen stays on top with its photo.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPopups().size() == 1; }));
    EXPECT_FALSE(shownPopups().constFirst().text.isEmpty());
    EXPECT_DOUBLE_EQ(shownPopups().constFirst().duration, 3);
    EXPECT_EQ(screen->image(), photo);
    EXPECT_EQ(navigation->topViewController()->findChild<ImagePickerViewModel*>(), screen);
}

// A photo from a file is kept as the file's bytes: the screen draws it from them and, once a
// generation has taken the decoded photo, decodes them again for the next, the same photo.
TEST_F(ImagePickerScreen, APhotoFromAFileIsKeptAsItsBytesAndSentAgainTheSame)
{
    // Stored consent keeps the alert away, so generate goes straight to the request.
    Storage::shared()->storeValue(true, StorageKey::isUserConfirmUploading);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    QImage photo = filled(1200, 900, Qt::darkCyan);
    // A yellow block gives the photo content, so pixel comparisons after scaling and JPEG coding
    // mean something.
    QPainter(&photo).fillRect(100, 100, 500, 300, Qt::yellow);
    ASSERT_TRUE(photo.save(path, "JPEG", 90));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    ImagePickerViewModel* screen = open(style("toon"));
    screen->chooseFromGallery();
    auto* picker = qobject_cast<ImagePickerController*>(navigation->topViewController()->presentedViewController());
    ASSERT_NE(picker, nullptr);
    picker->pickFile(QUrl::fromLocalFile(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->hasImage(); }));
    // The screen keeps the file's exact bytes and its 1200 by 900 size.
    EXPECT_EQ(screen->photoFile().bytes, file.readAll());
    EXPECT_EQ(screen->photoFile().size, QSize(1200, 900));
    QQuickItem* picture = item("photo");
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->property("ready").toBool(); }));
    EXPECT_EQ(picture->property("pictureSize").toSizeF(), QSizeF(1200, 900));

    const qsizetype sentBefore = backend().photos().size();
    // Two generations in a row; each must add one photo at the server and leave the screen showing
    // the file.
    for (qsizetype attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(testing::Message() << "attempt " << attempt);
        screen->generate();
        ASSERT_TRUE(QTest::qWaitFor([&] { return backend().photos().size() == sentBefore + attempt; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isBusy(); }, 10000));
        EXPECT_FALSE(screen->image().has_value()) << "no decoded photo is kept beside the file";
        EXPECT_TRUE(payload->image.isNull()) << "nor in the payload";
        EXPECT_TRUE(screen->hasImage());
        EXPECT_TRUE(picture->property("ready").toBool()) << "the photo still shows";
    }
    const QList<QImage> sent = backend().photos().mid(sentBefore);
    ASSERT_EQ(sent.size(), 2);
    // 1200 by 900 is sent as 960 by 720. Both attempts send identical pixels, close to what
    // downscaledForUpload makes from the file.
    EXPECT_EQ(sent[0].size(), QSize(960, 720));
    EXPECT_EQ(sent[0], sent[1]) << "the same photo, pixel for pixel";
    EXPECT_LT(meanDifference(sent[0], downscaledForUpload(QImage(path))), 3.0);
}
