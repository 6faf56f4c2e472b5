#include "platform/SystemLog.h"

#include <QMutexLocker>

#include <syslog.h>

namespace
{

QMutex sharedMutex;

std::shared_ptr<SystemLog>& sharedSlot()
{
    static std::shared_ptr<SystemLog> slot;
    return slot;
}

// openlog keeps the pointer it is given, so the identifier lives here.
QMutex syslogMutex;
QByteArray syslogIdentifier;

} // namespace

std::shared_ptr<SystemLog> SystemLog::shared()
{
    QMutexLocker lock(&sharedMutex);
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_shared<Syslog>();
    return slot;
}

void SystemLog::setShared(std::shared_ptr<SystemLog> log)
{
    QMutexLocker lock(&sharedMutex);
    sharedSlot() = std::move(log);
}

Syslog::Syslog(bool alsoToStandardError)
    : m_options(LOG_PID | (alsoToStandardError ? LOG_PERROR : 0))
{
}

QByteArray Syslog::formatted(const SystemLogEntry& entry)
{
    const auto text = entry.isPrivate ? QStringLiteral("<private>") : entry.message;
    return (QLatin1Char('[') + entry.category + QStringLiteral("] ") + text).toUtf8();
}

void Syslog::write(const SystemLogEntry& entry)
{
    const auto line = formatted(entry);
    const int priority = entry.level == SystemLogLevel::error ? LOG_ERR : LOG_NOTICE;
    QMutexLocker lock(&syslogMutex);
    const auto identifier = entry.subsystem.toUtf8();
    if (identifier != syslogIdentifier) {
        closelog();
        syslogIdentifier = identifier;
    }
    openlog(syslogIdentifier.constData(), m_options, LOG_USER);
    syslog(priority, "%s", line.constData());
}

void RecordingSystemLog::write(const SystemLogEntry& entry)
{
    QMutexLocker lock(&m_mutex);
    m_entries.append(entry);
}

QList<SystemLogEntry> RecordingSystemLog::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries;
}
