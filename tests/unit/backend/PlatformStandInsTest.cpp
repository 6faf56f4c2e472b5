/*
 * Checks the desktop versions of two platform services. BackgroundTasks hands out task identifiers
 * and calls the expiration handlers of the tasks still running when the application quits.
 * IdleTimer turns its disabled flag into inhibit and release calls on a ScreenSaverInhibitor. The
 * session-bus inhibitor runs against a fake org.freedesktop.ScreenSaver service registered by this
 * process, so its exact D-Bus calls can be read back.
 */
#include "platform/BackgroundTasks.h"
#include "platform/IdleTimer.h"
#include "support/TaskRunner.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{

// Held by a shared pointer so the test can still read the calls after IdleTimer takes ownership of
// the inhibitor.
struct InhibitorLog {
    QStringList calls;
};

class RecordingInhibitor : public ScreenSaverInhibitor
{
public:
    explicit RecordingInhibitor(std::shared_ptr<InhibitorLog> log)
        : m_log(std::move(log))
    {
    }
    void inhibit() override { m_log->calls.append(QStringLiteral("inhibit")); }
    void release() override { m_log->calls.append(QStringLiteral("release")); }

private:
    std::shared_ptr<InhibitorLog> m_log;
};

// Plays the desktop's screen-saver service on the session bus. Other test programs may share
// the bus, so only this process's calls are recorded.
class FakeScreenSaver : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls;

public slots:
    // Always answers the cookie 42, so the later UnInhibit can be matched to it; the reason is
    // recorded only as present or absent.
    uint Inhibit(const QString& application, const QString& reason)
    {
        if (isOwnCall())
            calls.append(QStringLiteral("Inhibit %1 (%2)").arg(application, reason.isEmpty() ? "" : "reason"));
        return 42;
    }
    void UnInhibit(uint cookie)
    {
        if (isOwnCall())
            calls.append(QStringLiteral("UnInhibit %1").arg(cookie));
    }

private:
    // A call counts as this process's own when its sender's unique bus name equals the unique name
    // of the connection serving it.
    bool isOwnCall() const { return message().service() == connection().baseService(); }
};

} // namespace

TEST(BackgroundTasks, IdentifiersEndExplicitlyAndExpireThroughTheirHandlersWhenTheApplicationQuits)
{
    BackgroundTasks tasks;
    QStringList expiredOfGone;
    {
        BackgroundTasks gone;
        gone.beginBackgroundTask(QStringLiteral("network-request"), [&] { expiredOfGone.append("gone"); });
    }
    QStringList expired;
    // Declared before its task begins, so the handler, which captures it by reference, can end its
    // own task.
    BackgroundTaskIdentifier second = invalidBackgroundTask;
    const auto first = tasks.beginBackgroundTask(QStringLiteral("network-request"), [&] { expired.append("first"); });
    second = tasks.beginBackgroundTask(QStringLiteral("ImageGeneration"), [&] {
        expired.append("second");
        tasks.endBackgroundTask(second);
    });
    const auto third = tasks.beginBackgroundTask(QStringLiteral("network-request"), {});
    EXPECT_NE(first, invalidBackgroundTask);
    EXPECT_EQ(QSet<BackgroundTaskIdentifier>({ first, second, third }).size(), 3);
    EXPECT_EQ(tasks.name(second), QStringLiteral("ImageGeneration"));

    // Ending a task twice and ending the invalid identifier must change nothing.
    tasks.endBackgroundTask(third);
    tasks.endBackgroundTask(third);
    tasks.endBackgroundTask(invalidBackgroundTask);
    EXPECT_TRUE(expired.isEmpty()) << "nothing expires while the application runs";
    // Quitting the application expires the tasks still running, first and then second; third was
    // already ended.
    runApplicationUntilQuit(std::chrono::milliseconds(0));

    EXPECT_EQ(expired, (QStringList { "first", "second" }));
    EXPECT_TRUE(expiredOfGone.isEmpty()) << "tasks of a destroyed instance are not expired";
    // Only the second handler ended its own task, so first stays listed as running.
    EXPECT_EQ(tasks.runningTasks(), QList<BackgroundTaskIdentifier> { first }); // its handler did not end it
    EXPECT_FALSE(tasks.name(third));
}

TEST(IdleTimer, FlagDrivesTheInhibitOncePerChange)
{
    const auto log = std::make_shared<InhibitorLog>();
    IdleTimer timer(std::make_unique<RecordingInhibitor>(log));
    QSignalSpy changes(&timer, &IdleTimer::idleTimerDisabledChanged);

    timer.setIdleTimerDisabled(true);
    // A repeated value makes no further inhibitor call and no change signal, so two changes give
    // two calls and two signals.
    timer.setIdleTimerDisabled(true);
    EXPECT_TRUE(timer.isIdleTimerDisabled());
    EXPECT_EQ(log->calls, QStringList { "inhibit" });

    timer.setIdleTimerDisabled(false);
    timer.setIdleTimerDisabled(false);

    EXPECT_EQ(log->calls, (QStringList { "inhibit", "release" }));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FALSE(timer.isIdleTimerDisabled());
}

TEST(IdleTimer, SessionBusInhibitIsReleasedEvenWhenReleasedBeforeTheReply)
{
    auto bus = QDBusConnection::sessionBus();
    FakeScreenSaver service;
    // The test is skipped when there is no session bus or when another owner already holds the
    // screen-saver name.
    if (!bus.isConnected()
        || !bus.registerObject(
            QStringLiteral("/org/freedesktop/ScreenSaver"), &service, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")))
        GTEST_SKIP() << "no private session bus with a free screen-saver name";

    const auto inhibitor = makeSessionBusScreenSaverInhibitor();
    inhibitor->inhibit();
    // Each wait lets the Inhibit reply, with its cookie, arrive.
    processEventsFor(std::chrono::milliseconds(300));
    inhibitor->release();
    processEventsFor(std::chrono::milliseconds(300));
    // The last pair releases before the cookie is known, and the expected calls show that the
    // UnInhibit is still sent once the reply comes.
    inhibitor->inhibit();
    inhibitor->release(); // before the reply has arrived
    processEventsFor(std::chrono::milliseconds(300));

    // The name and the object are removed before the check, so no later test or program is served
    // by this fake.
    bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    const auto inhibit = QStringLiteral("Inhibit QuendraTests (reason)");
    EXPECT_EQ(service.calls.join(QLatin1Char('|')),
        QStringList({ inhibit, "UnInhibit 42", inhibit, "UnInhibit 42" }).join(QLatin1Char('|')));
}

#include "PlatformStandInsTest.moc"
