/*
 * Tests SessionBus against fake buses on local sockets. SilentBus accepts connections and never
 * writes, while AnsweringBus replies to the authentication and, optionally, to the Hello call.
 * SessionBus::answers must be true only when the handshake completes within the given time-out,
 * and it tries each address of a semicolon-separated list. Those checks block, so they run on a
 * worker thread while this thread's event loop serves the fake servers. Further tests check two
 * things in their own processes or environments: a notification request made while the bus stays
 * silent gets an error within 5 s, and useOnlyWhenThere leaves the address variable pointing at an
 * answering bus or at "disabled:".
 */
#include "platform/SessionBus.h"
#include "platform/NotificationCenter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

namespace
{

// A bus that takes connections and never says a word, as a stuck daemon does.
class SilentBus
{
public:
    // The socket is a file named "bus" in the temporary folder, so folder() can stand in as a
    // runtime folder and address() uses the socket's full path.
    SilentBus() { m_server.listen(m_folder.filePath(QStringLiteral("bus"))); }
    QString address() const { return QStringLiteral("unix:path=") + m_server.fullServerName(); }
    // A runtime folder whose "bus" is this bus.
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QLocalServer m_server;
};

// A bus that answers the authentication as a daemon does, and then the Hello call that follows
// it, or, as a daemon that got stuck after the authentication, nothing more.
class AnsweringBus
{
public:
    enum class After { hello, silence };

    explicit AnsweringBus(After after = After::hello)
    {
        m_server.listen(m_folder.filePath(QStringLiteral("bus")));
        // The socket is looked at on each readyRead, and a chunk is checked for both "AUTH" and
        // "Hello", so a chunk holding both gets both replies.
        QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this, after] {
            QLocalSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, after] {
                const QByteArray received = socket->readAll();
                if (received.contains("AUTH"))
                    socket->write("OK 0123456789abcdef0123456789abcdef\r\n");
                // The start of a method return to serial 1.
                if (received.contains("Hello") && after == After::hello)
                    socket->write(QByteArray("l\x02\x01\x01", 4));
            });
        });
    }
    QString address() const { return QStringLiteral("unix:path=") + m_server.fullServerName(); }
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QLocalServer m_server;
};

// Runs `work` on a thread of its own while this thread's event loop serves the buses; returns
// how long it took.
qint64 runBesideTheBuses(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    // Atomic because the worker writes it while the loop's thread polls it.
    std::atomic<bool> done = false;
    std::thread working([&] {
        work();
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    working.join();
    return clock.elapsed();
}

// Whether the bus at the address answers, asked beside the buses.
bool answersWithin(const QString& address, std::chrono::milliseconds timeout, qint64* elapsed = nullptr)
{
    bool answered = false;
    const qint64 took = runBesideTheBuses([&] { answered = SessionBus::answers(address, timeout); });
    if (elapsed)
        *elapsed = took;
    return answered;
}

} // namespace

TEST(SessionBusTest, OnlyABusThatAnswersTheHandshakeCounts)
{
    SilentBus silent;
    qint64 elapsed = 0;
    // 500 ms is the time-out asked for, and 3000 ms leaves slack for thread start and scheduling.
    EXPECT_FALSE(answersWithin(silent.address(), 500ms, &elapsed));
    EXPECT_LT(elapsed, 3000) << "the short time-out holds";

    AnsweringBus stuckAfterAuthentication(AnsweringBus::After::silence);
    EXPECT_FALSE(answersWithin(stuckAfterAuthentication.address(), 500ms, &elapsed));
    EXPECT_LT(elapsed, 3000) << "the short time-out holds after the authentication too";

    AnsweringBus answering;
    EXPECT_TRUE(answersWithin(answering.address(), 5000ms));
    // The first entry is a tcp address without a port, so answering depends on moving on to the
    // second.
    EXPECT_TRUE(answersWithin(QStringLiteral("tcp:host=localhost;") + answering.address(), 5000ms))
        << "the next address of the list is tried";

    for (const auto& unusable : { QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("tcp:host=localhost"),
             QStringLiteral("unix:abstract=quendra-no-such-bus"), QStringLiteral("garbage"), QString() })
        EXPECT_FALSE(answersWithin(unusable, 500ms)) << unusable.toStdString();
}

TEST(SessionBusTest, TheSessionDaemonAnswersTheHandshake)
{
    // Without a real session bus, or with one set to "disabled:", there is nothing to ask.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty() || address == QLatin1String("disabled:"))
        GTEST_SKIP() << "needs the test session's bus";
    EXPECT_TRUE(answersWithin(address, 5000ms)) << "the Hello call is one a daemon understands";
}

TEST(SessionBusTest, StartsWithoutTheBusServicesWhenTheBusNeverReplies)
{
    SilentBus silent;
    // A process of its own: the bus is looked at once per process.
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto launch = [&] {
        qputenv("DBUS_SESSION_BUS_ADDRESS", silent.address().toUtf8());
        QElapsedTimer clock;
        clock.start();
        std::optional<QString> refusal;
        // refusal gets a value only when the callback passes an error, so the wait ends only on a
        // reported error.
        NotificationCenter::current()->requestAuthorization(
            0, [&](bool, std::optional<QString> error) { refusal = error; });
        const bool answered = QTest::qWaitFor([&] { return refusal.has_value(); }, 10000);
        // The child exits 0 only if the error came within 10 s of waiting and less than 5 s after
        // the request.
        std::exit(answered && clock.elapsed() < 5000 ? 0 : 2);
    };
    EXPECT_EXIT(launch(), ::testing::ExitedWithCode(0), "");
    // Puts the style back to "threadsafe" for death tests that follow.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
}

namespace
{

// Sets the two variables for one case and puts them back afterwards.
class BusEnvironment
{
public:
    // Saves both variables before setting them; an empty value unsets a variable, so one that was
    // unset before is unset again by the destructor.
    BusEnvironment(const QByteArray& address, const QString& runtimeFolder)
        : m_address(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
        , m_runtime(qgetenv("XDG_RUNTIME_DIR"))
    {
        set("DBUS_SESSION_BUS_ADDRESS", address);
        set("XDG_RUNTIME_DIR", runtimeFolder.toLocal8Bit());
    }
    ~BusEnvironment()
    {
        set("DBUS_SESSION_BUS_ADDRESS", m_address);
        set("XDG_RUNTIME_DIR", m_runtime);
    }

private:
    static void set(const char* name, const QByteArray& value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QByteArray m_address;
    QByteArray m_runtime;
};

} // namespace

TEST(SessionBusTest, EveryClientIsPointedAtABusThatAnswersOrAtNone)
{
    AnsweringBus answering;
    SilentBus silent;
    QTemporaryDir withFileNamedBus;
    QFile notASocket(withFileNamedBus.filePath(QStringLiteral("bus")));
    ASSERT_TRUE(notASocket.open(QIODevice::WriteOnly));
    notASocket.close();
    QTemporaryDir withoutBus;
    const QByteArray answeringAddress = answering.address().toUtf8();

    // Each row gives an address and a runtime folder, whether the bus counts as available, and the
    // address expected after useOnlyWhenThere. An answering address is kept. An empty address is
    // filled from an answering bus in the runtime folder. A silent address, a silent bus, a plain
    // file named bus or a missing path ends as "disabled:". Only rows with no address and no bus
    // entry are unavailable.
    const struct {
        QByteArray address;
        QString runtimeFolder;
        bool available;
        QByteArray addressAfterwards;
    } cases[] = {
        { answeringAddress, withoutBus.path(), true, answeringAddress },
        { "", answering.folder(), true, answeringAddress },
        { silent.address().toUtf8(), answering.folder(), true, "disabled:" },
        { "", silent.folder(), true, "disabled:" },
        { "", withFileNamedBus.path(), true, "disabled:" },
        { "unix:path=/nonexistent/bus", withoutBus.path(), true, "disabled:" },
        { "", withoutBus.path(), false, "disabled:" },
        { "", QString(), false, "disabled:" },
        { "disabled:", answering.folder(), true, "disabled:" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.address.toStdString() + " " + entry.runtimeFolder.toStdString());
        const BusEnvironment environment(entry.address, entry.runtimeFolder);
        EXPECT_EQ(SessionBus::available(), entry.available);
        // Run beside the buses so the fake servers can answer while useOnlyWhenThere blocks.
        const qint64 elapsed = runBesideTheBuses(SessionBus::useOnlyWhenThere);
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), entry.addressAfterwards);
        EXPECT_LT(elapsed, 3000) << "the handshake is bounded";
    }
}
