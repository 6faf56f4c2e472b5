#include "platform/FileReplacement.h"

#include "platform/PlatformLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace
{

// A hidden name in the target's folder, so that the rename stays on one file system.
QString siblingName(const QFileInfo& target)
{
    return target.dir().filePath(
        QStringLiteral(".%1.%2.part").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
}

bool writeWhole(QFile& file, const std::function<bool(QFileDevice&)>& write)
{
    return write(file) && file.flush() && ::fsync(file.handle()) == 0;
}

} // namespace

bool replaceFile(const QString& path, const std::function<bool(QFileDevice& file)>& write)
{
    const QFileInfo target(path);
    const bool replacesFile = target.isFile() && !target.isSymLink();
    QFile file(siblingName(target));
    // NewOnly creates the file exclusively: nothing placed at that name is ever opened.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qCWarning(lcFiles) << "cannot write beside" << path << file.errorString();
        return false;
    }
    bool written = writeWhole(file, write);
    if (written && replacesFile)
        written = file.setPermissions(target.permissions());
    file.close();
    std::error_code error;
    // rename(2) replaces the directory entry itself, also when it is a symbolic link.
    if (written && file.error() == QFileDevice::NoError)
        std::filesystem::rename(
            QFile::encodeName(file.fileName()).toStdString(), QFile::encodeName(path).toStdString(), error);
    if (!written || error) {
        qCWarning(lcFiles) << "could not write" << path << QString::fromStdString(error.message());
        file.remove();
        return false;
    }
    return true;
}
