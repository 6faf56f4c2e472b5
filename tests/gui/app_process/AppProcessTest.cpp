#include "AccessibilityBus.h"
#include "AppRun.h"
#include "X11Windows.h"
#include "support/HistoryLock.h"
#include "support/StandinBackend.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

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

// What a program started with `timingLogEnvironment` logged: when it finished each frame and
// when it began to show each toast (ms on the monotonic clock).
const QStringList timingLogEnvironment
    = { QStringLiteral("QT_LOGGING_RULES=qt.scenegraph.time.renderloop.debug=true;quendra.services.popup.debug=true"),
          QStringLiteral("QT_MESSAGE_PATTERN=%{time boot} %{message}") };

struct TimingLog {
    QList<double> frames;
    QList<double> toasts;
};

TimingLog readTimingLog(const QString& path)
{
    QFile file(path);
    TimingLog log;
    if (!file.open(QIODevice::ReadOnly))
        return log;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        bool isNumber = false;
        const double ms = line.left(line.indexOf(' ')).toDouble(&isNumber) * 1000;
        if (!isNumber)
            continue;
        if (line.contains("syncAndRender: frame rendered"))
            log.frames.append(ms);
        else if (line.contains("Showing a toast"))
            log.toasts.append(ms);
    }
    return log;
}

// The longest the window went without a new frame in the `span` ms after `start`, counted from
// `start` itself: the toast's fade-in draws a frame after another.
double longestFrameGap(const QList<double>& frames, double start, double span)
{
    double longest = 0;
    double previous = start;
    for (const double frame : frames) {
        if (frame <= start)
            continue;
        if (previous >= start + span)
            break;
        longest = std::max(longest, frame - previous);
        previous = frame;
    }
    return longest;
}

// A photo of one colour on the clipboard, as a user's copy from another program leaves it.
void putPhotoOnClipboard(Qt::GlobalColor colour)
{
    QImage photo(600, 800, QImage::Format_RGB32);
    photo.fill(colour);
    QGuiApplication::clipboard()->setImage(photo);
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

// A window destroyed without a close request, as a window killer does, leaves the program
// nothing to show: it ends as after a close, from the launch view or from the onboarding.
TEST(AppProcess, DestroyingTheWindowEndsTheProgramWithStatusZero)
{
    const X11Windows windows;
    ASSERT_TRUE(windows.isOpen()) << "needs the X display the test runs on";
    const AccessibilityBus accessibility;
    ASSERT_TRUE(accessibility.isConnected()) << "needs the session's accessibility bus";
    StandinBackend& backend = StandinBackend::shared();

    for (const bool onboardingShown : { false, true }) {
        SCOPED_TRACE(onboardingShown ? "from the onboarding" : "as soon as it is viewable");
        AppRun run(backend.url(QString()));
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(QTest::qWaitFor([&windows] { return windows.viewableCount(appWindowTitle) > 0; }, 20000))
            << "the window never became viewable";
        if (onboardingShown) {
            const User user(windows, accessibility, run.pid());
            ASSERT_TRUE(user.shows(QStringLiteral("Continue"))) << "the onboarding never showed";
        }
        EXPECT_TRUE(run.closeEndsWithStatusZero(windows, AppRun::Closing::destruction));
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
    putPhotoOnClipboard(Qt::darkCyan);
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
        AppRun run(backend.url(QString()));
        run.asReturningUserWhoAllowedUploads();
        ASSERT_TRUE(run.start());
        const User user(windows, accessibility, run.pid());
        ASSERT_TRUE(user.pasteIntoBothOutfitSlots());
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

// Another program holds the history locked (as an sqlite3 shell after "BEGIN EXCLUSIVE;" does)
// while the program starts and History opens: both go on, History says why it lists nothing
// yet, and it lists the kept result once the lock goes.
TEST(AppProcess, StartsAndOpensHistoryWhileAnotherProgramHoldsItLocked)
{
    const X11Windows windows;
    ASSERT_TRUE(windows.isOpen()) << "needs the X display the test runs on";
    const AccessibilityBus accessibility;
    ASSERT_TRUE(accessibility.isConnected()) << "needs the session's accessibility bus";
    const QString notice = QStringLiteral("The history is in use by another program. It shows here once it is free.");
    const QString keptResult = QStringLiteral("Save result 1 to Photos");

    AppRun run(StandinBackend::shared().url(QString()));
    run.settings().setValue(QStringLiteral("isOnboardingViewed"), QByteArray("true"));
    QImage picture(300, 400, QImage::Format_RGB32);
    picture.fill(Qt::darkMagenta);
    ASSERT_TRUE(run.keepInHistory(picture));
    HistoryLock lock(run.dataFolder() + QStringLiteral("/history.sqlite"));
    ASSERT_TRUE(lock.isHeld());
    ASSERT_TRUE(run.start());
    const User user(windows, accessibility, run.pid());

    ASSERT_TRUE(user.press(QStringLiteral("Settings"))) << "the program did not start";
    ASSERT_TRUE(user.press(QStringLiteral("History")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return accessibility.showsText(run.pid(), notice); }, 20000));
    EXPECT_FALSE(accessibility.shows(run.pid(), keptResult));
    EXPECT_FALSE(accessibility.shows(run.pid(), QStringLiteral("Generate"))) << "nor is it an empty history";

    lock.release();
    EXPECT_TRUE(user.shows(keptResult));
    EXPECT_FALSE(accessibility.showsText(run.pid(), notice));
    EXPECT_EQ(QDir(run.dataFolder() + QStringLiteral("/Documents")).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(run.closeEndsWithStatusZero(windows));
    EXPECT_EQ(run.historyRecords(), 1);
}

// What the program keeps about its user is readable by that user alone, whether it made the
// file in this run or an earlier version left it (the settings file here, written by this
// test with the usual modes).
TEST(AppProcess, PrivateDataIsKeptForTheUserAlone)
{
    const X11Windows windows;
    ASSERT_TRUE(windows.isOpen()) << "needs the X display the test runs on";
    const AccessibilityBus accessibility;
    ASSERT_TRUE(accessibility.isConnected()) << "needs the session's accessibility bus";
    StandinBackend& backend = StandinBackend::shared();
    backend.reset();
    putPhotoOnClipboard(Qt::darkYellow);

    AppRun run(backend.url(QString()));
    run.asReturningUserWhoAllowedUploads();
    const QString config = run.homePath() + QStringLiteral("/config/Quendra");
    ASSERT_NE(QFileInfo(config + QStringLiteral("/Quendra.conf")).permissions() & QFileDevice::ReadOther, 0)
        << "the earlier version's settings file should start readable by others";
    ASSERT_TRUE(run.start());
    const User user(windows, accessibility, run.pid());
    ASSERT_TRUE(user.pasteIntoBothOutfitSlots());
    ASSERT_TRUE(user.press(QStringLiteral("Generate")));
    ASSERT_TRUE(user.shows(QStringLiteral("Share"))) << "the result was not shown";
    ASSERT_TRUE(QTest::qWaitFor([&run] { return run.historyRecords() == 1; }, 20000)) << "nothing saved to history";
    EXPECT_TRUE(run.closeEndsWithStatusZero(windows));
    ASSERT_FALSE(run.storedEvents().empty()) << "no analytics event was queued";

    const QString data = run.homePath() + QStringLiteral("/data/Quendra/Quendra");
    const QDir documents(data + QStringLiteral("/Documents"));
    QStringList folders { data, documents.path(), data + QStringLiteral("/analytics"), config };
    QStringList files { data + QStringLiteral("/history.sqlite"), data + QStringLiteral("/analytics/events.json"),
        data + QStringLiteral("/analytics/device_id"), config + QStringLiteral("/Quendra.conf") };
    const auto results = documents.entryInfoList({ QStringLiteral("*.jpg") }, QDir::Files);
    ASSERT_EQ(results.size(), 1);
    files.append(results.front().filePath());
    // In octal, as chmod writes it.
    const auto mode = [](const QString& path) {
        struct stat status {
        };
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return std::string("missing");
        return QString::number(status.st_mode & 07777, 8).toStdString();
    };
    for (const QString& folder : folders)
        EXPECT_EQ(mode(folder), "700") << folder.toStdString();
    for (const QString& file : files)
        EXPECT_EQ(mode(file), "600") << file.toStdString();
}

// The first toast of a run fades in as smoothly as later ones: what drawing it takes is ready
// before it is needed. Each toast reports a refused generation in a program that logs its frames.
TEST(AppProcess, TheFirstToastFadesInAsSmoothlyAsLaterOnes)
{
    const X11Windows windows;
    ASSERT_TRUE(windows.isOpen()) << "needs the X display the test runs on";
    const AccessibilityBus accessibility;
    ASSERT_TRUE(accessibility.isConnected()) << "needs the session's accessibility bus";
    StandinBackend& backend = StandinBackend::shared();
    backend.reset();
    putPhotoOnClipboard(Qt::darkCyan);

    AppRun run(backend.url(QString()));
    run.asReturningUserWhoAllowedUploads();
    for (const QString& entry : timingLogEnvironment)
        run.environment().insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    const QString logPath = run.homePath() + QStringLiteral("/timing.log");
    run.logTo(logPath);
    ASSERT_TRUE(run.start());
    const User user(windows, accessibility, run.pid());
    ASSERT_TRUE(user.pasteIntoBothOutfitSlots());
    backend.answerAllWith("error");
    // The processing screen's own first frames are drawn before the refusal comes.
    backend.delayAnswers(1000);

    const QString refusal = QStringLiteral("The stand-in backend refused this photo.");
    constexpr int toasts = 3;
    for (int toast = 0; toast < toasts; ++toast) {
        ASSERT_TRUE(user.press(QStringLiteral("Generate")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return accessibility.showsText(run.pid(), refusal); }, 20000))
            << "toast " << toast << " did not show";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !accessibility.showsText(run.pid(), refusal); }, 20000));
    }
    backend.reset();
    EXPECT_TRUE(run.closeEndsWithStatusZero(windows));

    const TimingLog log = readTimingLog(logPath);
    ASSERT_EQ(log.toasts.size(), toasts);
    // Over the first half of the fade-in.
    constexpr double span = 250;
    const double first = longestFrameGap(log.frames, log.toasts[0], span);
    const double later
        = std::max(longestFrameGap(log.frames, log.toasts[1], span), longestFrameGap(log.frames, log.toasts[2], span));
    // Under load every frame is slower; a driver that builds its shaders on the first toast holds
    // one frame up for several times as long.
    EXPECT_LT(first, 2 * later + 50) << "first toast: " << first << " ms without a frame, later ones: " << later
                                     << " ms";
}
