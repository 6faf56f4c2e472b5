#pragma once

#include <QDBusConnection>
#include <QString>

#include <chrono>

// The session bus, used only when one answers: a bus that is missing, or that takes
// connections but never replies, must not hold the application up.
namespace SessionBus
{

// The session bus when it answered a short handshake (checked once per process); otherwise a
// connection that is not connected, so that callers simply do without the bus's services.
QDBusConnection connection();

// Whether a bus at the given D-Bus address answers the authentication handshake within the
// time given. Only unix addresses (path= or abstract=) are tried.
bool answers(const QString& address, std::chrono::milliseconds timeout);

} // namespace SessionBus
