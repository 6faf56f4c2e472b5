/*
 * Checks how SessionBus chooses the session bus. An address already in DBUS_SESSION_BUS_ADDRESS is
 * kept; otherwise a file named bus in XDG_RUNTIME_DIR is used. With neither, the address is set to
 * disabled: and no bus is available, and an unset runtime folder counts the same.
 */
#include "platform/SessionBus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Sets the two variables for one case and puts them back afterwards.
class BusEnvironment
{
public:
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
    // An empty value unsets the variable, so a variable that was unset before is unset again
    // afterwards.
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

TEST(SessionBus, EveryClientIsPointedAtTheBusThereOrAtNone)
{
    QTemporaryDir withBus;
    // An empty regular file named bus is enough for that folder to count as having a bus.
    QFile socket(withBus.filePath(QStringLiteral("bus")));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();
    QTemporaryDir withoutBus;

    const struct {
        const char* address;
        QString runtimeFolder;
        bool available;
        QByteArray addressAfterwards;
    } cases[] = {
        { "unix:path=/run/user/1000/bus", withoutBus.path(), true, "unix:path=/run/user/1000/bus" },
        { "", withBus.path(), true, "unix:path=" + QFile::encodeName(withBus.filePath(QStringLiteral("bus"))) },
        { "", withoutBus.path(), false, "disabled:" },
        { "", QString(), false, "disabled:" },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.address) + " " + entry.runtimeFolder.toStdString());
        const BusEnvironment environment(entry.address, entry.runtimeFolder);
        EXPECT_EQ(SessionBus::available(), entry.available);
        // useOnlyWhenThere writes its choice into the variable, which the environment object
        // restores when the iteration ends.
        SessionBus::useOnlyWhenThere();
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), entry.addressAfterwards);
    }
}
