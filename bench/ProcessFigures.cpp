/*
 * Reads this process's CPU time through getrusage, and its resident and peak memory from
 * /proc/self/status.
 */
#include "ProcessFigures.h"

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

double processCpuMilliseconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto milliseconds
        = [](const timeval& time) { return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3; };
    // User plus system time, summed over every thread of the process.
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

namespace
{

// A size line of /proc/self/status (`field` with its colon), in bytes.
qint64 statusBytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The first number after the field, which the kernel gives in kB: "VmRSS:   2048 kB" gives
    // 2048 × 1024 bytes; a missing field gives -1.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

qint64 residentBytes()
{
    return statusBytes("VmRSS:");
}

qint64 peakResidentBytes()
{
    return statusBytes("VmHWM:");
}
