/*
 * Reads a whole file only if it is a regular file no larger than maxBytes, and can refuse symbolic
 * links. Type and size are checked on the open descriptor, not the path, so they describe the file
 * that is actually read.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

RegularFileRead readRegularFile(const QString& path, qint64 maxBytes, SymbolicLinks links)
{
    // O_NONBLOCK keeps opening a FIFO from hanging. O_NOFOLLOW makes open fail when the last path
    // part is a symbolic link.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == SymbolicLinks::refuse ? O_NOFOLLOW : 0);
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags);
    if (descriptor < 0)
        return {};
    QFile file;
    // With AutoCloseHandle, every return below closes the descriptor through `file`; only a failed
    // open must close it by hand.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return {};
    }
    struct stat status {
    };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    if (status.st_size > maxBytes)
        return { RegularFileRead::Status::tooLarge, {} };
    // The size may change meanwhile: one byte more than allowed tells that it grew too large.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {};
    if (bytes.size() > maxBytes)
        return { RegularFileRead::Status::tooLarge, {} };
    return { RegularFileRead::Status::read, std::move(bytes) };
}
