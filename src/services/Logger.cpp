/*
 * Turns each log call into one system-log entry: the level set by the calling method, the
 * application identifier read from the settings, the category's raw name in upper case, the
 * message and its privacy flag.
 */
#include "services/Logger.h"

#include "models/AppConfig.h"
#include "platform/SystemLog.h"

namespace
{

// Shared by both levels, so they differ only in the level and in the text written for an absent
// message.
void write(SystemLogLevel level, const QString& message, bool isPrivate, LogCategory category)
{
    // The identifier is looked up on each write, not kept; e.g. LogCategory::network is written as
    // NETWORK.
    SystemLog::shared()->write({ level, AppConfig::shared()->string("applicationIdentifier"),
        rawValue(category).toUpper(), message, isPrivate });
}

} // namespace

QString rawValue(LogCategory category)
{
    switch (category) {
    case LogCategory::app:
        return QStringLiteral("app");
    case LogCategory::auth:
        return QStringLiteral("auth");
    case LogCategory::database:
        return QStringLiteral("database");
    case LogCategory::downloading:
        return QStringLiteral("downloading");
    case LogCategory::memorizing:
        return QStringLiteral("memorizing");
    case LogCategory::network:
        return QStringLiteral("network");
    case LogCategory::parsing:
        return QStringLiteral("parsing");
    case LogCategory::system:
        return QStringLiteral("system");
    case LogCategory::validation:
        return QStringLiteral("validation");
    case LogCategory::ui:
        return QStringLiteral("ui");
    }
    // Reached only by a value outside the enumerators, such as an integer cast to LogCategory,
    // which gets an empty category.
    return {};
}

void Logger::log(const std::optional<QString>& message, bool isPrivate, LogCategory category)
{
    write(SystemLogLevel::standard, message.value_or(QStringLiteral("(null)")), isPrivate, category);
}

void Logger::error(const std::optional<QString>& message, bool isPrivate, LogCategory category)
{
    write(SystemLogLevel::error, message.value_or(QStringLiteral("null")), isPrivate, category);
}
