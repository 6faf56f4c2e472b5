/*
 * Sends log entries to syslog(3) and holds the shared SystemLog others write through. Each write
 * formats "[category] text" and, under one process-wide mutex, switches the syslog identifier to
 * the entry's subsystem first.
 */
#include "platform/SystemLog.h"

#include "models/SharedSlot.h"

#include <QMutexLocker>

#include <syslog.h>

namespace
{

SharedSlot<SystemLog>& sharedSlot()
{
    static SharedSlot<SystemLog> slot;
    return slot;
}

// openlog keeps the pointer it is given, so the identifier lives here.
QMutex syslogMutex;
QByteArray syslogIdentifier;

} // namespace

std::shared_ptr<SystemLog> SystemLog::shared()
{
    return sharedSlot().get();
}

void SystemLog::setShared(std::shared_ptr<SystemLog> log)
{
    sharedSlot().set(std::move(log));
}

Syslog::Syslog(bool alsoToStandardError)
    : m_options(LOG_PID | (alsoToStandardError ? LOG_PERROR : 0))
{
}

QByteArray Syslog::formatted(const SystemLogEntry& entry)
{
    // Private entries keep only their category: category "NET" with private text becomes "[NET]
    // <private>".
    const auto text = entry.isPrivate ? QStringLiteral("<private>") : entry.message;
    return (QLatin1Char('[') + entry.category + QStringLiteral("] ") + text).toUtf8();
}

void Syslog::write(const SystemLogEntry& entry)
{
    const auto line = formatted(entry);
    const int priority = entry.level == SystemLogLevel::error ? LOG_ERR : LOG_NOTICE;
    QMutexLocker lock(&syslogMutex);
    const auto identifier = entry.subsystem.toUtf8();
    // closelog comes before the old identifier is replaced, because the open log still points at
    // its bytes.
    if (identifier != syslogIdentifier) {
        closelog();
        syslogIdentifier = identifier;
    }
    // Reopened on every write so this instance's options apply even when another Syslog opened the
    // log last.
    openlog(syslogIdentifier.constData(), m_options, LOG_USER);
    syslog(priority, "%s", line.constData());
}

void SystemLog::installDefault(std::function<std::shared_ptr<SystemLog>()> makeDefault)
{
    sharedSlot().installDefault(std::move(makeDefault));
}
