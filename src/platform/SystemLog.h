#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

enum class SystemLogLevel { standard, error };

struct SystemLogEntry {
    SystemLogLevel level = SystemLogLevel::standard;
    QString subsystem;
    QString category;
    QString message;
    bool isPrivate = false;

    bool operator==(const SystemLogEntry& other) const = default;
};

// The system's log.
class SystemLog
{
public:
    virtual ~SystemLog() = default;

    virtual void write(const SystemLogEntry& entry) = 0;

    static std::shared_ptr<SystemLog> shared();
    static void setShared(std::shared_ptr<SystemLog> log);
    // How the shared instance is made; start-up installs it.
    static void installDefault(std::function<std::shared_ptr<SystemLog>()> makeDefault);
};

// syslog(3) with the subsystem as identifier and "[CATEGORY] message" as text. Private
// messages are redacted: their text never reaches the log.
class Syslog final : public SystemLog
{
public:
    // alsoToStandardError copies each line to standard error (LOG_PERROR).
    explicit Syslog(bool alsoToStandardError = false);

    void write(const SystemLogEntry& entry) override;

    static QByteArray formatted(const SystemLogEntry& entry);

private:
    int m_options;
};
