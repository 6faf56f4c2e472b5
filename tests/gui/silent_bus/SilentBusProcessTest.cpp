#include "gui/app_process/X11Windows.h"
#include "support/StandinBackend.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// A session bus that takes connections and never says a word, or one that answers the
// authentication and then nothing more, as a daemon stuck in either place does.
class SilentBus
{
public:
    explicit SilentBus(bool authenticates)
    {
        m_server.listen(m_folder.filePath(QStringLiteral("bus")));
        if (!authenticates)
            return;
        QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
            QLocalSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                if (socket->readAll().contains("AUTH"))
                    socket->write("OK 0123456789abcdef0123456789abcdef\r\n");
            });
        });
    }
    bool isListening() const { return m_server.isListening(); }
    QString address() const { return QStringLiteral("unix:path=") + m_server.fullServerName(); }

private:
    QTemporaryDir m_folder;
    QLocalServer m_server;
};

} // namespace

// On a session bus that never answers, or stops answering after the authentication, the
// program shows its window and its main frame all the same, within 10 s, on a first and on a
// returning launch, on X and offscreen.
TEST(SilentSessionBus, TheMainFrameComesUpWithinTenSeconds)
{
    const X11Windows windows;
    ASSERT_TRUE(windows.isOpen()) << "needs the X display the test runs on";
    StandinBackend& backend = StandinBackend::shared();
    const SilentBus mute(false);
    const SilentBus stuckAfterAuthentication(true);
    ASSERT_TRUE(mute.isListening() && stuckAfterAuthentication.isListening());

    const struct {
        const SilentBus& bus;
        const char* platform;
        bool returning;
    } launches[]
        = { { mute, "xcb", false }, { mute, "xcb", true }, { mute, "offscreen", false }, { mute, "offscreen", true },
              { stuckAfterAuthentication, "xcb", false }, { stuckAfterAuthentication, "xcb", true },
              { stuckAfterAuthentication, "offscreen", false }, { stuckAfterAuthentication, "offscreen", true } };
    for (const auto& launch : launches) {
        SCOPED_TRACE((&launch.bus == &mute ? "mute bus, " : "bus stuck after the authentication, ")
            + std::string(launch.platform) + (launch.returning ? " returning" : " first"));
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
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), launch.bus.address());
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
