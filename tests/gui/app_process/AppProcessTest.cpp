#include "X11Windows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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
    const QString backend = QStringLiteral("http://127.0.0.1:%1").arg(silentBackend.serverPort());

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("QUENDRA_BACKEND_URL"), backend);
    environment.insert(QStringLiteral("QUENDRA_REMOTE_CONFIG_URL"), backend + QStringLiteral("/remote-config"));
    environment.insert(QStringLiteral("QUENDRA_ANALYTICS_URL"), backend + QStringLiteral("/analytics"));

    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.start(QStringLiteral(QUENDRA_APP_PROGRAM));
    ASSERT_TRUE(app.waitForStarted());

    ASSERT_TRUE(QTest::qWaitFor([&windows] { return windows.count("Quendra") > 0; }, 20000))
        << "the window never appeared";
    // Inside the start task: the catalogue request is still waiting for its answer.
    QTest::qWait(1000);
    ASSERT_EQ(app.state(), QProcess::Running);
    ASSERT_GT(windows.requestClose("Quendra"), 0);
    QElapsedTimer sinceClose;
    sinceClose.start();

    ASSERT_TRUE(app.waitForFinished(4000)) << "still running 4 s after the window was closed";
    EXPECT_LT(sinceClose.elapsed(), 2500);
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    const QByteArray homeEntry = "HOME=" + QFile::encodeName(home.path());
    const QStringList leftBehind = processesWithEnvironment(homeEntry);
    EXPECT_TRUE(leftBehind.isEmpty()) << "left behind:\n" << leftBehind.join(u'\n').toStdString();
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral(".dbus"))).exists()) << "a session bus was autolaunched";
}
