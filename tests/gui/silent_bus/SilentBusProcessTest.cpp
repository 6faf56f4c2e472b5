#include "gui/app_process/X11Windows.h"
#include "support/StandinBackend.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// A session bus that takes connections and never says a word: the program shows its window and
// its main frame all the same, within 10 s, on a first and on a returning launch, on X and
// offscreen.
TEST(SilentSessionBus, TheMainFrameComesUpWithinTenSeconds)
{
    const X11Windows windows;
    ASSERT_TRUE(windows.isOpen()) << "needs the X display the test runs on";
    StandinBackend& backend = StandinBackend::shared();
    QTemporaryDir busFolder;
    QLocalServer silentBus;
    ASSERT_TRUE(silentBus.listen(busFolder.filePath(QStringLiteral("bus"))));

    const struct {
        const char* platform;
        bool returning;
    } launches[] = { { "xcb", false }, { "xcb", true }, { "offscreen", false }, { "offscreen", true } };
    for (const auto& launch : launches) {
        SCOPED_TRACE(std::string(launch.platform) + (launch.returning ? " returning" : " first"));
        backend.reset();
        QTemporaryDir home;
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (launch.returning) {
            ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("config/Quendra"))));
            QFile settings(home.filePath(QStringLiteral("config/Quendra/Quendra.conf")));
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write("[General]\nisOnboardingViewed=@ByteArray(true)\n");
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), "unix:path=" + silentBus.fullServerName());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(launch.platform));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("QUENDRA_BACKEND_URL"), backend.url(QString()));
        environment.insert(QStringLiteral("QUENDRA_REMOTE_CONFIG_URL"), backend.url(QStringLiteral("/remote-config")));
        environment.insert(QStringLiteral("QUENDRA_ANALYTICS_URL"), backend.url(QStringLiteral("/analytics")));

        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        app.start(QStringLiteral(QUENDRA_APP_PROGRAM));
        ASSERT_TRUE(app.waitForStarted());
        const bool onX = std::string_view(launch.platform) == "xcb";
        // The start task asks for tracking consent right after it has installed the first
        // screen: the main frame for a returning user, the onboarding for a new one.
        QByteArray output;
        const bool shown = QTest::qWaitFor(
            [&] {
                output += app.readAll();
                return (!onX || windows.count("Quendra") > 0) && output.contains("Tracking authorisation requested");
            },
            10000);
        EXPECT_TRUE(shown) << "nothing shown after " << clock.elapsed() << " ms; the program said:\n"
                           << output.toStdString();
        EXPECT_EQ(app.state(), QProcess::Running);
        app.terminate();
        if (!app.waitForFinished(5000)) {
            app.kill();
            app.waitForFinished();
        }
    }
}
