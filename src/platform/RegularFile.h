#pragma once

#include <QByteArray>
#include <QString>

// Reading a file named from outside without being led elsewhere or held up: only a regular
// file is read, it is opened without waiting (a FIFO or device is refused at once), and it
// is read only up to a size limit.
struct RegularFileRead {
    enum class Status { read, notReadable, tooLarge };
    Status status = Status::notReadable;
    QByteArray bytes;
};

enum class SymbolicLinks { follow, refuse };

RegularFileRead readRegularFile(const QString& path, qint64 maxBytes, SymbolicLinks links);
