#include "AccessibilityBus.h"
#include "AppRun.h"
#include "X11Windows.h"
#include "support/StandinBackend.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace
{

// Processes other than this test whose environment carries `entry`: what the application
// started and left behind.
QStringList processesWithEnvironment(const QByteArray& entry)
{
    QStringList found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    const auto pids = QDir(QStringLiteral("/proc")).entryList({ QStringLiteral("[0-9]*") }, QDir::Dirs);
    for (const QString& pid : pids) {
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (pid == self || !environ.open(QIODevice::ReadOnly))
            continue;
        if (environ.readAll().split('\0').contains(entry)) {
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
            command.open(QIODevice::ReadOnly);
            found.append(pid + u' ' + QString::fromLocal8Bit(command.readAll().replace('\0', ' ')));
        }
    }
    return found;
}

} // namespace

// Closed while the start task waits for a backend that never answers, on a desktop without a
// session bus: the program ends within a couple of seconds and leaves no process behind.
TEST(AppProcess, ClosingTheWindowDuringStartUpEndsTheProgramWithoutLeftovers)
{
    const X11Windows windows;
    ASSERT_TRUE(windows.isOpen()) << "needs the X display the test runs on";

    // Connections are taken by the system and never answered.
    QTcpServer silentBackend;
    ASSERT_TRUE(silentBackend.listen(QHostAddress::LocalHost));
    AppRun run(QStringLiteral("http://127.0.0.1:%1").arg(silentBackend.serverPort()));
    run.environment().remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    ASSERT_TRUE(run.start());

    ASSERT_TRUE(QTest::qWaitFor([&windows] { return windows.count(appWindowTitle) > 0; }, 20000))
        << "the window never appeared";
    // Inside the start task: the catalogue request is still waiting for its answer.
    QTest::qWait(1000);
    ASSERT_EQ(run.process().state(), QProcess::Running);
    EXPECT_TRUE(run.closeEndsWithStatusZero(windows));
    const QByteArray homeEntry = "HOME=" + QFile::encodeName(run.homePath());
    const QStringList leftBehind = processesWithEnvironment(homeEntry);
    EXPECT_TRUE(leftBehind.isEmpty()) << "left behind:\n" << leftBehind.join(u'\n').toStdString();
    EXPECT_FALSE(QDir(run.homePath() + QStringLiteral("/.dbus")).exists()) << "a session bus was autolaunched";
}

// A user who went through onboarding, every tab and a pushed screen closes the window: the
// program ends by itself with status 0, its settings and waiting events on disk. Teardown
// faults depend on timing, so the walk is repeated.
TEST(AppProcess, ClosingAfterEveryTabAndAPushedScreenEndsWithStatusZero)
{
    const X11Windows windows;
    ASSERT_TRUE(windows.isOpen()) << "needs the X display the test runs on";
    const AccessibilityBus accessibility;
    ASSERT_TRUE(accessibility.isConnected()) << "needs the session's accessibility bus";
    StandinBackend& backend = StandinBackend::shared();

    for (int walk = 1; walk <= 3; ++walk) {
        SCOPED_TRACE(testing::Message() << "walk " << walk);
        AppRun run(backend.url(QString()));
        ASSERT_TRUE(run.start());
        const User user(windows, accessibility, run.pid());

        ASSERT_TRUE(user.passOnboarding()) << "onboarding did not lead to the tabs";
        for (const char* tab : { "Create", "Outfit", "Home", "Settings" }) {
            ASSERT_TRUE(user.press(QString::fromLatin1(tab))) << tab;
        }
        ASSERT_TRUE(user.press(QStringLiteral("History")));
        ASSERT_TRUE(user.shows(QStringLiteral("Back"))) << "the history screen was not pushed";

        EXPECT_TRUE(run.closeEndsWithStatusZero(windows));
        EXPECT_TRUE(run.settings().value(QStringLiteral("isOnboardingViewed")).isValid())
            << "the settings were not written";
        EXPECT_FALSE(run.storedEvents().empty()) << "the waiting events were not written";
    }
}

// Whenever the close arrives in the first moments (the launch view, the start task, the first
// root sliding in), the program ends.
TEST(AppProcess, AnEarlyCloseIsNeverLost)
{
    const X11Windows windows;
    ASSERT_TRUE(windows.isOpen()) << "needs the X display the test runs on";
    StandinBackend& backend = StandinBackend::shared();

    for (int launch = 0; launch < 12; ++launch) {
        const int delayMs = launch * 100;
        SCOPED_TRACE(testing::Message() << "close " << delayMs << " ms after the window became viewable");
        AppRun run(backend.url(QString()));
        ASSERT_TRUE(run.start());
        QDeadlineTimer appearance(20000);
        while (windows.viewableCount(appWindowTitle) == 0 && !appearance.hasExpired())
            QThread::msleep(1);
        ASSERT_FALSE(appearance.hasExpired()) << "the window never became viewable";
        QThread::msleep(delayMs);
        EXPECT_TRUE(run.closeEndsWithStatusZero(windows));
    }
}

// Closed while a try-on waits for a slow answer, or with its result on screen: the program ends
// at once with status 0. A running generation is abandoned: nothing of it reaches the history,
// and whatever the history holds is whole (each record with its picture).
TEST(AppProcess, ClosingDuringOrAfterAGenerationEndsWithStatusZero)
{
    const X11Windows windows;
    ASSERT_TRUE(windows.isOpen()) << "needs the X display the test runs on";
    const AccessibilityBus accessibility;
    ASSERT_TRUE(accessibility.isConnected()) << "needs the session's accessibility bus";
    StandinBackend& backend = StandinBackend::shared();
    // The pictures come from the clipboard, which this process serves.
    QImage photo(600, 800, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QGuiApplication::clipboard()->setImage(photo);
    const auto generationRequested = [&backend] {
        const auto requests = backend.requests();
        return std::any_of(requests.begin(), requests.end(),
            [](const nlohmann::json& request) { return request.at("path") == "/aiclothes"; });
    };

    struct Case {
        const char* state;
        int answerDelayMs;
        // What shows once the state is reached; none for the request still waiting.
        const char* shownControl;
    };
    for (const Case& state : { Case { "generation running", 30000, nullptr }, Case { "preview open", 0, "Share" } }) {
        SCOPED_TRACE(state.state);
        backend.reset();
        // A returning user who has consented to uploads.
        AppRun run(backend.url(QString()));
        {
            QSettings settings = run.settings();
            settings.setValue(QStringLiteral("isOnboardingViewed"), QByteArray("true"));
            settings.setValue(QStringLiteral("isUserConfirmUploading"), QByteArray("true"));
        }
        ASSERT_TRUE(run.start());
        const User user(windows, accessibility, run.pid());
        ASSERT_TRUE(user.press(QStringLiteral("Outfit")));
        const auto personalPaste = user.waitForControl(QStringLiteral("Paste Image as Your photo"));
        const auto clothesSlot = user.waitForControl(QStringLiteral("Clothes photo"));
        ASSERT_TRUE(personalPaste && clothesSlot);
        ASSERT_TRUE(user.click(*personalPaste));
        ASSERT_TRUE(user.click({ clothesSlot->x(), personalPaste->y() }));
        backend.delayAnswers(state.answerDelayMs);
        ASSERT_TRUE(user.press(QStringLiteral("Generate")));
        ASSERT_TRUE(QTest::qWaitFor(generationRequested, 20000)) << "the generation did not start";
        if (state.shownControl) {
            ASSERT_TRUE(user.shows(QString::fromLatin1(state.shownControl)));
        }

        EXPECT_TRUE(run.closeEndsWithStatusZero(windows));
        backend.reset();
        const QDir documents(run.homePath() + QStringLiteral("/data/Quendra/Quendra/Documents"));
        const auto pictures = documents.entryList({ QStringLiteral("*.jpg") }, QDir::Files);
        EXPECT_EQ(run.historyRecords(), pictures.size());
        if (!state.shownControl) {
            EXPECT_EQ(run.historyRecords(), 0);
        }
    }
}
