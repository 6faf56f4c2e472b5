#include "platform/SessionBus.h"

#include "platform/PlatformLogging.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace
{

constexpr std::chrono::milliseconds handshakeTimeout { 1500 };
constexpr char addressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// No transport either D-Bus library knows: a connection fails at once instead of starting a bus.
constexpr char noBusAddress[] = "disabled:";

QString runtimeBusSocket()
{
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtimeFolder.isEmpty() ? QString() : runtimeFolder + QStringLiteral("/bus");
}

// The socket address of one "unix:" entry of a D-Bus address list.
std::optional<sockaddr_un> socketAddress(const QString& entry)
{
    if (!entry.startsWith(QLatin1String("unix:")))
        return std::nullopt;
    for (const auto& pair : entry.mid(5).split(QLatin1Char(','))) {
        const auto key = pair.section(QLatin1Char('='), 0, 0);
        if (key != QLatin1String("path") && key != QLatin1String("abstract"))
            continue;
        const QByteArray value = QByteArray::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const qsizetype offset = key == QLatin1String("abstract") ? 1 : 0; // abstract names start with a NUL
        if (value.isEmpty() || value.size() + offset >= qsizetype(sizeof(address.sun_path)))
            return std::nullopt;
        std::memcpy(address.sun_path + offset, value.constData(), std::size_t(value.size()));
        return address;
    }
    return std::nullopt;
}

bool waitFor(int socket, short events, const QDeadlineTimer& deadline)
{
    pollfd descriptor { socket, events, 0 };
    int ready = 0;
    do {
        ready = ::poll(&descriptor, 1, int(deadline.remainingTime()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (descriptor.revents & events);
}

// Connects without blocking, sends the EXTERNAL authentication and waits for any reply line.
bool handshakeAnswered(const sockaddr_un& address, const QDeadlineTimer& deadline)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    bool answered = false;
    const bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0
        || (errno == EINPROGRESS && waitFor(socket, POLLOUT, deadline));
    const QByteArray greeting
        = QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex() + "\r\n";
    if (connected && ::send(socket, greeting.constData(), std::size_t(greeting.size()), MSG_NOSIGNAL) == greeting.size()
        && waitFor(socket, POLLIN, deadline)) {
        char reply[64];
        const auto received = ::recv(socket, reply, sizeof(reply), 0);
        answered = received > 0 && (std::strncmp(reply, "OK", 2) == 0 || std::strncmp(reply, "REJECTED", 8) == 0);
    }
    ::close(socket);
    return answered;
}

} // namespace

bool SessionBus::answers(const QString& address, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    for (const auto& entry : address.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (const auto socket = socketAddress(entry); socket && handshakeAnswered(*socket, deadline))
            return true;
        if (deadline.hasExpired())
            break;
    }
    return false;
}

QDBusConnection SessionBus::connection()
{
    static const bool usable = [] {
        const QString address = qEnvironmentVariable(addressVariable);
        if (address.isEmpty() || address == QLatin1String(noBusAddress))
            return false; // never start a bus of our own
        const bool answered = answers(address, handshakeTimeout);
        if (!answered)
            qCWarning(lcSessionBus) << "The session bus does not answer; going on without it";
        return answered;
    }();
    if (!usable)
        return QDBusConnection(QStringLiteral("quendra-no-session-bus"));
    return QDBusConnection::sessionBus();
}

bool SessionBus::available()
{
    if (!qEnvironmentVariableIsEmpty(addressVariable))
        return true;
    const QString socket = runtimeBusSocket();
    return !socket.isEmpty() && QFileInfo::exists(socket);
}

void SessionBus::useOnlyWhenThere()
{
    QByteArray address = qgetenv(addressVariable);
    if (address == noBusAddress)
        return;
    if (address.isEmpty() && available())
        address = "unix:path=" + QFile::encodeName(runtimeBusSocket());
    if (!address.isEmpty() && !answers(QString::fromLocal8Bit(address), handshakeTimeout)) {
        qCWarning(lcSessionBus) << "The session bus does not answer; going on without it";
        address.clear();
    }
    qputenv(addressVariable, address.isEmpty() ? QByteArray(noBusAddress) : address);
}
