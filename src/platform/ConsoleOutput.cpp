#include "platform/ConsoleOutput.h"

#include <QMutex>

#include <cstdio>

namespace
{

QMutex consoleMutex;
QStringList* capturedLines = nullptr;

} // namespace

void printLine(const QString& line)
{
    QMutexLocker lock(&consoleMutex);
    if (capturedLines) {
        capturedLines->append(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

ConsoleCapture::ConsoleCapture()
{
    QMutexLocker lock(&consoleMutex);
    m_previous = capturedLines;
    capturedLines = &m_lines;
}

ConsoleCapture::~ConsoleCapture()
{
    QMutexLocker lock(&consoleMutex);
    capturedLines = m_previous;
}

QStringList ConsoleCapture::lines() const
{
    QMutexLocker lock(&consoleMutex);
    return capturedLines ? *capturedLines : QStringList {};
}
