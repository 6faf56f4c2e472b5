#include "AccessibilityBus.h"
#include "AppRun.h"
#include "X11Windows.h"
#include "support/StandinBackend.h"

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// How long the program must stay up with the result on screen: the processing screen's
// animations and deferred deletions have all run by then.
constexpr int aliveWithResultMs = 4000;

// A picture on the desktop clipboard, served as PNG data by another program, as an image
// editor or a browser does.
class ClipboardOwner
{
public:
    ClipboardOwner()
    {
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(Qt::red);
        const QString file = m_folder.filePath(QStringLiteral("red.png"));
        photo.save(file, "PNG");
        m_xclip.start(QStringLiteral("xclip"),
            { QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                QStringLiteral("image/png"), QStringLiteral("-i"), file });
    }

    ~ClipboardOwner()
    {
        m_xclip.kill();
        m_xclip.waitForFinished();
    }

    bool isServing() { return m_xclip.waitForStarted() && m_xclip.state() == QProcess::Running; }

private:
    QTemporaryDir m_folder;
    QProcess m_xclip;
};

// The first request the stand-in received for `path`; null while there is none.
nlohmann::json requestTo(const StandinBackend& backend, const char* path)
{
    const auto requests = backend.requests();
    const auto found = std::find_if(
        requests.begin(), requests.end(), [path](const nlohmann::json& request) { return request.at("path") == path; });
    return found == requests.end() ? nlohmann::json() : *found;
}

} // namespace

// A first-time user pastes another program's picture on Create and on Outfit and generates:
// the program shows the result and keeps running, and a close then ends it with status 0.
TEST(PastedPhoto, AGenerationFromAPastedPictureKeepsTheProgramRunning)
{
    const X11Windows windows;
    ASSERT_TRUE(windows.isOpen()) << "needs the X display the test runs on";
    const AccessibilityBus accessibility;
    ASSERT_TRUE(accessibility.isConnected()) << "needs the session's accessibility bus";
    StandinBackend& backend = StandinBackend::shared();
    ClipboardOwner clipboard;
    ASSERT_TRUE(clipboard.isServing()) << "xclip does not serve the clipboard";

    struct Flow {
        const char* tab;
        QStringList pasteButtons;
        // Filled in after the photos are pasted.
        const char* prompt;
        const char* requestPath;
    };
    const Flow flows[] = {
        { "Create", { QStringLiteral("Paste Image") }, "make the sky red", "/aicreate" },
        { "Outfit", { QStringLiteral("Paste Image as Your photo"), QStringLiteral("Paste Image as Clothes photo") },
            nullptr, "/aiclothes" },
    };
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.tab);
        backend.reset();
        AppRun run(backend.url(QString()));
        ASSERT_TRUE(run.start());
        const User user(windows, accessibility, run.pid());
        ASSERT_TRUE(user.passOnboarding()) << "onboarding did not lead to the tabs";
        ASSERT_TRUE(user.press(QString::fromLatin1(flow.tab)));
        for (const QString& paste : flow.pasteButtons) {
            ASSERT_TRUE(user.press(paste)) << paste.toStdString();
        }
        if (flow.prompt) {
            ASSERT_TRUE(user.press(QStringLiteral("Prompt")));
            ASSERT_TRUE(user.type(QString::fromLatin1(flow.prompt)));
        }
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return accessibility.showsEnabled(run.pid(), QStringLiteral("Generate")); }, 20000))
            << "the pasted photos did not enable Generate";
        ASSERT_TRUE(user.press(QStringLiteral("Generate")));
        ASSERT_TRUE(user.press(QStringLiteral("Allow"))) << "the upload consent did not show";
        nlohmann::json generation;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !(generation = requestTo(backend, flow.requestPath)).is_null(); }, 20000))
            << "the generation was not requested";
        if (flow.prompt) {
            EXPECT_TRUE(formPairs(bodyOf(generation)).contains({ "prompt", flow.prompt }))
                << "the typed prompt was not sent";
        }
        ASSERT_TRUE(user.shows(QStringLiteral("Share")))
            << "the result was not shown" << (run.process().state() == QProcess::Running ? "" : "; the program ended");

        const bool ended
            = QTest::qWaitFor([&] { return run.process().state() == QProcess::NotRunning; }, aliveWithResultMs);
        ASSERT_FALSE(ended) << "the program ended with the result on screen, "
                            << (run.process().exitStatus() == QProcess::CrashExit ? "by a signal" : "by itself");
        EXPECT_TRUE(run.closeEndsWithStatusZero(windows));
    }
}
