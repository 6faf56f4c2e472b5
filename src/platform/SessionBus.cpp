#include "platform/SessionBus.h"

#include <QFileInfo>
#include <QtGlobal>

namespace
{

constexpr char addressVariable[] = "DBUS_SESSION_BUS_ADDRESS";

} // namespace

bool sessionBusAvailable()
{
    if (!qEnvironmentVariableIsEmpty(addressVariable))
        return true;
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeFolder.isEmpty() && QFileInfo::exists(runtimeFolder + QStringLiteral("/bus"));
}

void useSessionBusOnlyWhenThere()
{
    // "disabled:" is no transport either D-Bus library knows, so a connection fails at once
    // instead of starting a daemon.
    if (!sessionBusAvailable())
        qputenv(addressVariable, "disabled:");
}
