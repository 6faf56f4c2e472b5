#pragma once

#include <QString>
#include <QStringList>

// Writes one line to standard output (the application's fixed console lines).
void printLine(const QString& line);

// Collects the lines printed while it lives instead of writing them (tests); the innermost
// capture gets them.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    QStringList lines() const;

private:
    QStringList m_lines;
    QStringList* m_previous = nullptr;
};
