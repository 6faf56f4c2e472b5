#pragma once

#include <QString>

#include <optional>

enum class LogCategory { app, auth, database, downloading, memorizing, network, parsing, system, validation, ui };

QString rawValue(LogCategory category);

// Writes to the system log under the application's identifier, the category in upper case.
class Logger
{
public:
    // At the default level; an absent message is written as "(null)".
    static void log(const std::optional<QString>& message, bool isPrivate, LogCategory category);
    // At the error level; an absent message is written as "null".
    static void error(const std::optional<QString>& message, bool isPrivate, LogCategory category);
};
