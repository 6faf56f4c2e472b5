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

// Whether a bus at the given D-Bus address answers the handshake every connection begins with
// (the authentication and the Hello call) within the time given. Only unix addresses (path= or
// abstract=) are tried.
bool answers(const QString& address, std::chrono::milliseconds timeout);

// Whether a session bus is there to use: an address in the environment, or the user's bus
// socket in the runtime folder (where D-Bus looks when no address is given).
bool available();

// Without a session bus every D-Bus client in the process (ours, Qt's accessibility bridge, the
// keyring library) would autolaunch a bus daemon that outlives the application, and on a bus
// that takes connections but never replies each of them would wait without end. Call first in
// main, before anything touches D-Bus: it points them all at the user's bus socket when that is
// the bus, or at an address that refuses at once when there is none or when the bus does not
// answer a short handshake.
void useOnlyWhenThere();

} // namespace SessionBus
