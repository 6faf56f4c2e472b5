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
    capturedLines = new QStringList;
}

ConsoleCapture::~ConsoleCapture()
{
    QMutexLocker lock(&consoleMutex);
    delete capturedLines;
    capturedLines = nullptr;
}

QStringList ConsoleCapture::lines() const
{
    QMutexLocker lock(&consoleMutex);
    return capturedLines ? *capturedLines : QStringList {};
}
