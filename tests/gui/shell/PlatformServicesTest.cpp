/*
 * Checks the desktop implementations of platform services: picking a program by URL scheme from
 * association files, handing mail to a mailto program, the share sheet's copy, save and open
 * actions, and the multi-photo picker's limit and file filtering. Presenting tests run on a shown
 * window whose root is a plain screen, and each installs a recording URL handler for its scope
 * through RecordedURLs, so opened and asked-about URLs can be checked. Small delegate recorders
 * collect the callbacks the controllers make.
 */
#include "support/ShellFixture.h"

#include "platform/FileDialogs.h"
#include "platform/MailComposer.h"
#include "platform/PhotoPickerController.h"
#include "platform/ShareSheet.h"
#include "platform/URLHandler.h"
#include "support/doubles/RecordingURLHandler.h"
#include "support/doubles/RecordingUserNotice.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace
{

// Folder of desktop association files for DesktopURLHandler; the trailing slash lets file names be
// appended directly.
const QString associations = QStringLiteral(QUENDRA_FIXTURES_DIR "/shell/associations/");

// Installs a recording URL handler for the lifetime of the scope.
class RecordedURLs
{
public:
    // The member initializer of previous runs before this body, so it captures the handler this
    // constructor then replaces.
    explicit RecordedURLs(QStringList schemes)
    {
        auto handler = std::make_shared<RecordingURLHandler>(std::move(schemes));
        recording = handler.get();
        URLHandler::setShared(std::move(handler));
    }
    // Restoring on destruction gives each loop pass its own recorder and leaves the earlier
    // handler in place afterwards.
    ~RecordedURLs() { URLHandler::setShared(previous); }

    // Points at the handler installed above; it stays alive while URLHandler holds it, up to the
    // destructor.
    RecordingURLHandler* recording;

private:
    std::shared_ptr<URLHandler> previous = URLHandler::shared();
};

class PlatformServicesTest : public ShellFixture
{
protected:
    // Every test here presents over root, so the window is shown with it installed before the test
    // body.
    void SetUp() override
    {
        ShellFixture::SetUp();
        root = screen(QStringLiteral("root"));
        window->setRootViewController(root);
        showWindow();
    }

    HostingController* root = nullptr;
};

class MailRecorder : public QObject, public MailComposeControllerDelegate
{
    Q_OBJECT
    Q_INTERFACES(MailComposeControllerDelegate)
public:
    // Dismissing here is what lets the tests wait for presentedViewController to become null.
    void mailComposeControllerDidFinish(MailComposeController* controller, Result result) override
    {
        results.append(result);
        controller->dismiss(true);
    }
    QList<Result> results;
};

class PhotoRecorder : public QObject, public PhotoPickerControllerDelegate
{
    Q_OBJECT
    Q_INTERFACES(PhotoPickerControllerDelegate)
public:
    // Counts calls and keeps file names only, not paths.
    void pickerDidFinishPicking(PhotoPickerController*, const QList<PhotoPickerResult>& picked) override
    {
        calls++;
        for (const auto& result : picked)
            files.append(result.file.fileName());
    }
    int calls = 0;
    QStringList files;
};

QImage photo()
{
    // Built the same on each call, so a copied or saved image can be compared with a fresh one.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    return image;
}

} // namespace

TEST(DesktopURLHandler, ASchemeOpensWhenTheDesktopNamesAProgramForIt)
{
    // Reads three files, one of which does not exist. Scheme matching ignores case, as HTTP shows;
    // ftp appears only among removed associations and stays unopenable, and text with no scheme is
    // refused.
    DesktopURLHandler handler({ associations + QStringLiteral("mimeapps.list"),
        associations + QStringLiteral("mimeinfo.cache"), associations + QStringLiteral("missing.list") });
    const std::vector<std::pair<const char*, bool>> cases = {
        { "https://example.com/terms", true },
        { "HTTP://example.com", true },
        { "mailto:help@example.com", true },
        { "itms-apps://apps.example.com/app/id1", false },
        { "ftp://example.com", false }, // only in the removed associations
        { "empty:thing", false },
        { "no scheme", false },
    };
    for (const auto& [url, openable] : cases)
        EXPECT_EQ(handler.canOpen(QUrl(QString::fromLatin1(url))), openable) << url;
}

TEST_F(PlatformServicesTest, TheMailComposerHandsItsMessageToTheMailProgram)
{
    // canSendMail follows whether a mailto program exists. Presenting the composer reports its
    // result before present returns: saved with a program, where the message opens as a mailto
    // URL, and failed without one, where nothing opens.
    for (const bool configured : { true, false }) {
        RecordedURLs urls(configured ? QStringList { QStringLiteral("mailto") } : QStringList {});
        EXPECT_EQ(MailComposeController::canSendMail(), configured);
        MailRecorder recorder;
        auto* composer = new MailComposeController;
        composer->setToRecipients({ QStringLiteral("help@example.com") });
        // Reserved query characters and non-ASCII letters; fully decoding the sent subject must
        // give the same text back.
        composer->setSubject(QStringLiteral("Q&A = ünïcode?"));
        composer->setMailComposeDelegate(&recorder);
        root->present(composer, false);
        ASSERT_EQ(recorder.results.size(), 1);
        EXPECT_EQ(recorder.results.front(),
            configured ? MailComposeController::Result::saved : MailComposeController::Result::failed);
        ASSERT_EQ(urls.recording->opened.size(), configured ? 1 : 0);
        if (configured) {
            const QUrl sent = urls.recording->opened.front();
            EXPECT_EQ(sent.scheme(), QStringLiteral("mailto"));
            EXPECT_EQ(sent.path(), QStringLiteral("help@example.com"));
            EXPECT_EQ(QUrlQuery(sent).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                QStringLiteral("Q&A = ünïcode?"));
        }
        // The dismissal must finish before the next pass presents over root again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return root->presentedViewController() == nullptr; }));
    }
}

TEST_F(PlatformServicesTest, TheShareSheetCopiesSavesAndOpensTheImage)
{
    RecordedURLs urls({ QStringLiteral("file") });
    QTemporaryDir folder;
    QList<std::pair<ShareSheetController::Activity, bool>> completions;
    // Each share presents a new sheet over root, runs one action and waits for the sheet to close;
    // the completion handler appends the activity and whether it completed, in order.
    auto share = [&](const std::function<void(ShareSheetController*)>& choose) {
        auto* sheet = new ShareSheetController({ photo() });
        sheet->setCompletionHandler([&](auto activity, bool completed, const QString&) {
            completions.append({ activity, completed });
        });
        root->present(sheet, false);
        EXPECT_EQ(Application::shared()->topViewController(), sheet);
        choose(sheet);
        ASSERT_TRUE(QTest::qWaitFor([&] { return root->presentedViewController() == nullptr; }, 5000));
    };

    share([](ShareSheetController* sheet) { sheet->copy(); });
    EXPECT_EQ(QGuiApplication::clipboard()->image(), photo());

    const QString saved = folder.filePath(QStringLiteral("shared.png"));
    share([&](ShareSheetController* sheet) { sheet->saveTo(QUrl::fromLocalFile(saved)); });
    EXPECT_EQ(QImage(saved).size(), photo().size());

    // The recorder knows the file scheme; the opened URL names a local file that exists, which the
    // test then deletes.
    share([](ShareSheetController* sheet) { sheet->openWithDefault(); });
    ASSERT_EQ(urls.recording->opened.size(), 1);
    EXPECT_TRUE(QFile::exists(urls.recording->opened.front().toLocalFile()));
    QFile::remove(urls.recording->opened.front().toLocalFile());

    // Cancel reports the none activity, not completed.
    share([](ShareSheetController* sheet) { sheet->cancel(); });
    using Activity = ShareSheetController::Activity;
    const QList<std::pair<Activity, bool>> expected = { { Activity::copy, true }, { Activity::saveToFile, true },
        { Activity::openWithDefault, true }, { Activity::none, false } };
    EXPECT_EQ(completions, expected);
}

// Four files go to a picker that keeps two: notes.png holds text, the kept files are a.png and
// b.png, and exactly one notice is shown.
TEST_F(PlatformServicesTest, TheMultiPhotoPickerKeepsToItsLimitAndToImages)
{
    QTemporaryDir folder;
    QList<QUrl> files;
    for (const char* name : { "a.png", "notes.png", "b.png", "c.png" }) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        if (QByteArray(name) == "notes.png") {
            QFile text(path);
            ASSERT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("not an image");
        } else {
            ASSERT_TRUE(photo().save(path));
        }
        files.append(QUrl::fromLocalFile(path));
    }
    const auto notices = std::make_shared<RecordingUserNotice>();
    UserNotice::setShared(notices);
    PhotoRecorder recorder;
    auto* picker = new PhotoPickerController({ 2, true });
    picker->setDelegate(&recorder);
    root->present(picker, false);
    picker->pickFiles(files);
    // Cancelling after a pick must not call the delegate a second time.
    picker->cancel();
    EXPECT_EQ(recorder.calls, 1) << "one answer per pick";
    EXPECT_EQ(recorder.files, (QStringList { QStringLiteral("a.png"), QStringLiteral("b.png") }));
    EXPECT_EQ(notices->shown, QStringList { chosenFilesLeftOutText }) << "the text file is left out in silence";

    PhotoRecorder cancelled;
    auto* second = new PhotoPickerController({ 5, true });
    second->setDelegate(&cancelled);
    // The first picker is dismissed before the second is presented over root.
    root->dismiss(false);
    root->present(second, false);
    second->cancel();
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_TRUE(cancelled.files.isEmpty());
    // Only the notice from the first pick remains.
    EXPECT_EQ(notices->shown.size(), 1) << "a cancel is no failure to tell";
    // Clears the shared notice service so the recorder does not reach later tests.
    UserNotice::setShared(nullptr);
}

#include "PlatformServicesTest.moc"
