#include "platform/SessionBus.h"
#include "platform/NotificationCenter.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

using namespace std::chrono_literals;

namespace
{

// A bus that takes connections and never says a word, as a stuck daemon does.
class SilentBus
{
public:
    SilentBus() { m_server.listen(m_folder.filePath(QStringLiteral("bus"))); }
    QString address() const { return QStringLiteral("unix:path=") + m_server.fullServerName(); }

private:
    QTemporaryDir m_folder;
    QLocalServer m_server;
};

// A bus that answers the authentication as a daemon does.
class AnsweringBus
{
public:
    AnsweringBus()
    {
        m_server.listen(m_folder.filePath(QStringLiteral("bus")));
        QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] {
            QLocalSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                if (socket->readAll().contains("AUTH"))
                    socket->write("OK 0123456789abcdef0123456789abcdef\r\n");
            });
        });
    }
    QString address() const { return QStringLiteral("unix:path=") + m_server.fullServerName(); }

private:
    QTemporaryDir m_folder;
    QLocalServer m_server;
};

// Whether the bus at the address answers, asked from a thread of its own so that this
// thread's event loop can serve the answering bus meanwhile.
bool answersWithin(const QString& address, std::chrono::milliseconds timeout, qint64* elapsed = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    bool answered = false;
    std::atomic<bool> done = false;
    std::thread asking([&] {
        answered = SessionBus::answers(address, timeout);
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    asking.join();
    if (elapsed)
        *elapsed = clock.elapsed();
    return answered;
}

} // namespace

TEST(SessionBusTest, OnlyABusThatAnswersTheHandshakeCounts)
{
    SilentBus silent;
    qint64 elapsed = 0;
    EXPECT_FALSE(answersWithin(silent.address(), 500ms, &elapsed));
    EXPECT_LT(elapsed, 3000) << "the short time-out holds";

    AnsweringBus answering;
    EXPECT_TRUE(answersWithin(answering.address(), 5000ms));
    EXPECT_TRUE(answersWithin(QStringLiteral("tcp:host=localhost;") + answering.address(), 5000ms))
        << "the next address of the list is tried";

    for (const auto& unusable : { QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("tcp:host=localhost"),
             QStringLiteral("unix:abstract=quendra-no-such-bus"), QStringLiteral("garbage"), QString() })
        EXPECT_FALSE(answersWithin(unusable, 500ms)) << unusable.toStdString();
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
        NotificationCenter::current().requestAuthorization(
            0, [&](bool, std::optional<QString> error) { refusal = error; });
        const bool answered = QTest::qWaitFor([&] { return refusal.has_value(); }, 10000);
        std::exit(answered && clock.elapsed() < 5000 ? 0 : 2);
    };
    EXPECT_EXIT(launch(), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
}
