#pragma once

#include <QString>

// Writes one line to standard output (the application's fixed console lines).
void printLine(const QString& line);

// Where the console lines go instead of standard output.
class ConsoleSink
{
public:
    virtual ~ConsoleSink() = default;
    virtual void writeLine(const QString& line) = 0;
};

// Sends the lines to `sink` (null: standard output again); returns the sink it replaces.
ConsoleSink* setConsoleSink(ConsoleSink* sink);
