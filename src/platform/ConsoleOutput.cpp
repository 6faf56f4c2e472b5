/*
 * Sends console lines either to an installed sink or to standard output, with one mutex
 * serialising both the writes and the swapping of sinks.
 */
#include "platform/ConsoleOutput.h"

#include <QMutex>

#include <cstdio>
#include <utility>

namespace
{

QMutex consoleMutex;
ConsoleSink* installedSink = nullptr;

} // namespace

void printLine(const QString& line)
{
    QMutexLocker lock(&consoleMutex);
    if (installedSink) {
        installedSink->writeLine(line);
        return;
    }
    // Each line is written as UTF-8 with its newline and flushed at once, so lines come out whole.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

ConsoleSink* setConsoleSink(ConsoleSink* sink)
{
    QMutexLocker lock(&consoleMutex);
    return std::exchange(installedSink, sink);
}
