#pragma once

#include "platform/ConsoleOutput.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

// Collects the console lines printed while it lives instead of writing them; the innermost
// capture gets them.
class ConsoleCapture final : public ConsoleSink
{
public:
    ConsoleCapture()
        : m_previous(setConsoleSink(this))
    {
    }
    ~ConsoleCapture() override { setConsoleSink(m_previous); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    void writeLine(const QString& line) override
    {
        QMutexLocker lock(&m_mutex);
        m_lines.append(line);
    }

    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    ConsoleSink* m_previous;
    mutable QMutex m_mutex;
    QStringList m_lines;
};
