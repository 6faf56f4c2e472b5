#include "platform/SessionBus.h"

#include "platform/PlatformLogging.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtEndian>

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

bool sendAll(int socket, const QByteArray& data)
{
    return ::send(socket, data.constData(), std::size_t(data.size()), MSG_NOSIGNAL) == data.size();
}

// Reads what the bus sends until `complete` holds for it, the bus hangs up or the deadline passes.
template <typename Complete> QByteArray receiveUntil(int socket, const QDeadlineTimer& deadline, Complete complete)
{
    QByteArray received;
    while (!complete(received) && waitFor(socket, POLLIN, deadline)) {
        char chunk[256];
        const auto count = ::recv(socket, chunk, sizeof(chunk), 0);
        if (count <= 0)
            break;
        received.append(chunk, count);
    }
    return received;
}

void alignTo8(QByteArray& message)
{
    message.append(QByteArray((8 - message.size() % 8) % 8, '\0'));
}

// One header field of a method call whose value is a string or an object path.
void appendHeaderField(QByteArray& message, char code, char type, const QByteArray& value)
{
    alignTo8(message);
    const char signature[] = { code, 1, type, 0 };
    message.append(signature, sizeof(signature));
    const quint32 length = qToLittleEndian(quint32(value.size()));
    message.append(reinterpret_cast<const char*>(&length), sizeof(length));
    message.append(value);
    message.append('\0');
}

// The Hello call every client makes first, in the little-endian wire format.
QByteArray helloCall()
{
    // Byte order, method call, no flags, version 1; an empty body; serial 1; the fields' length.
    QByteArray message("l\x01\x00\x01\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 16);
    const QByteArray bus = "org.freedesktop.DBus";
    appendHeaderField(message, 1, 'o', "/org/freedesktop/DBus");
    appendHeaderField(message, 2, 's', bus);
    appendHeaderField(message, 3, 's', "Hello");
    appendHeaderField(message, 6, 's', bus);
    const quint32 fieldsLength = qToLittleEndian(quint32(message.size() - 16));
    std::memcpy(message.data() + 12, &fieldsLength, sizeof(fieldsLength));
    alignTo8(message);
    return message;
}

// Connects without blocking, authenticates as EXTERNAL and says Hello, as every client's
// connection does first; the bus answers when it replies to both. A bus that refuses the
// authentication answers too: clients then go on with another mechanism.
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
    if (connected && sendAll(socket, greeting)) {
        const QByteArray line
            = receiveUntil(socket, deadline, [](const QByteArray& received) { return received.contains("\r\n"); });
        if (line.startsWith("REJECTED"))
            answered = true;
        else if (line.startsWith("OK") && sendAll(socket, "BEGIN\r\n" + helloCall())) {
            // Any message back: the reply, or an error that ends the connection at once.
            answered = !receiveUntil(socket, deadline, [](const QByteArray& received) {
                return !received.isEmpty();
            }).isEmpty();
        }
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
