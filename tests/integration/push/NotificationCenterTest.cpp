/*
 * Tests NotificationCenter on D-Bus. Over a connection that never connected, authorization is
 * refused with a reason. On the session bus, a FakeNotificationServer registered as
 * org.freedesktop.Notifications turns a refusal into a grant, records the summary of each shown
 * notification, and lets the test emit ActionInvoked by hand. A RecordingDelegate shows that only
 * the default action of a notification the centre showed comes back as a response carrying its
 * userInfo. The second test skips when no session bus exists or a real notification service
 * already owns the name.
 */
#include "platform/NotificationCenter.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// A desktop notification service on the session bus: remembers what it was asked to show.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList summaries;

public slots:
    // Returns the count of notifications shown so far as the id, so the first one gets id 1; the
    // test later invokes actions on ids 1 and 7.
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString&, const QStringList&,
        const QVariantMap&, int)
    {
        summaries << summary;
        return uint(summaries.size());
    }
    // The non-const reference parameters go back as further D-Bus reply values after the returned
    // name.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }

signals:
    // Exported through ExportAllSignals; the test emits it itself to act as a click.
    void ActionInvoked(uint id, const QString& actionKey);
};

class RecordingDelegate : public NotificationCenterDelegate
{
public:
    QList<NotificationResponse> responses;
    void userNotificationCenter(
        NotificationCenter&, const NotificationResponse& response, std::function<void()> done) override
    {
        responses << response;
        // Calls the completion at once, so the centre is never left waiting on this delegate.
        done();
    }
};

struct Answer {
    std::optional<bool> granted;
    std::optional<QString> error;
};

Answer requestAuthorization(NotificationCenter& center)
{
    Answer answer;
    center.requestAuthorization(NotificationCenter::alert | NotificationCenter::badge | NotificationCenter::sound,
        [&answer](bool granted, std::optional<QString> error) {
            answer.granted = granted;
            answer.error = std::move(error);
        });
    // The answer is an optional, so the wait can tell whether the callback has run at all; it
    // allows up to 5 s.
    EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.granted.has_value(); }, 5000));
    return answer;
}

} // namespace

TEST(NotificationCenter, WithoutASessionBusAuthorisationIsRefusedWithAReason)
{
    // A named connection that was never opened, so the bus is never connected.
    NotificationCenter center(QDBusConnection(QStringLiteral("not connected")));
    const auto answer = requestAuthorization(center);
    EXPECT_EQ(answer.granted, false);
    EXPECT_TRUE(answer.error && !answer.error->isEmpty());
}

TEST(NotificationCenter, DesktopServiceGrantsAndItsDefaultActionIsATap)
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    if (bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")))
        GTEST_SKIP() << "a real notification service runs on this bus";

    NotificationCenter center(bus);
    // Asked before the fake service exists, the centre is refused.
    const auto refused = requestAuthorization(center);
    EXPECT_EQ(refused.granted, false) << "nothing answers yet";

    FakeNotificationServer server;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    EXPECT_EQ(requestAuthorization(center).granted, true);

    RecordingDelegate delegate;
    center.setDelegate(&delegate);
    center.add({ QStringLiteral("Your image is ready"), QString(),
        { { QStringLiteral("img_url"), QStringLiteral("https://example.org/a.png") } } });
    ASSERT_TRUE(QTest::qWaitFor([&server] { return !server.summaries.isEmpty(); }, 5000));
    QTest::qWait(50);
    // An unknown id, the shown id with another action key, and then the shown id with the default
    // key; only the last may reach the delegate.
    emit server.ActionInvoked(7, QStringLiteral("default"));
    emit server.ActionInvoked(1, QStringLiteral("other"));
    emit server.ActionInvoked(1, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&delegate] { return !delegate.responses.isEmpty(); }, 5000));
    // Waits a little longer so any response from the first two signals would show up in the count.
    QTest::qWait(50);
    ASSERT_EQ(delegate.responses.size(), 1) << "only the default action of a notification we showed";
    EXPECT_EQ(delegate.responses.first().content.userInfo.value(QStringLiteral("img_url")).toString(),
        QStringLiteral("https://example.org/a.png"));

    // Detaches the delegate and frees the bus name and path, since the session bus outlives this
    // test.
    center.setDelegate(nullptr);
    bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
}

#include "NotificationCenterTest.moc"
