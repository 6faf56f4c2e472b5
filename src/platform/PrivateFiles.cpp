/*
 * Creates folders and files that only their owner can read and write. missingLevels finds the path
 * levels that do not exist yet; makePrivateFolder creates each with owner-only modes, so no level
 * is ever briefly open, then narrows the final folder. openPrivateFile and makePrivateFile build
 * on it: they make the file's folder private first, then open the file and narrow it. A failed
 * mode change is only logged.
 */
#include "platform/PrivateFiles.h"

#include "platform/PlatformLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace
{

constexpr QFileDevice::Permissions privateFolderPermissions
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions privateFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The levels of `path` that do not exist yet, outermost first.
QStringList missingLevels(const QString& path)
{
    QStringList missing;
    QString level = path;
    // Walks up until it reaches a level that exists. For "/a/b/c" where only "/a" exists, the
    // result is ["/a/b", "/a/b/c"], so each parent is made before its child.
    while (!QFileInfo::exists(level)) {
        missing.prepend(level);
        const QString parent = QFileInfo(level).path();
        // At the root the parent equals the level itself; this stops the loop when not even the
        // root exists.
        if (parent == level)
            break;
        level = parent;
    }
    return missing;
}

} // namespace

bool makePrivateFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    // cleanPath removes "..", "." and trailing slashes, so walking up with QFileInfo::path reaches
    // each real parent in turn.
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    const QDir root;
    for (const QString& level : missingLevels(folder)) {
        // Another thread may have made it meanwhile.
        if (!root.mkdir(level, privateFolderPermissions) && !QFileInfo(level).isDir())
            return false;
    }
    if (!QFileInfo(folder).isDir())
        return false;
    // Some file systems keep no modes; the folder is still usable there.
    if (!QFile::setPermissions(folder, privateFolderPermissions))
        qCWarning(lcPrivateFiles) << "Could not make" << folder << "private";
    return true;
}

bool openPrivateFile(QFileDevice& file, QIODevice::OpenMode mode)
{
    // The folder comes first: opening for writing creates the file, and that file should land in a
    // folder that is already private.
    if (!makePrivateFolder(QFileInfo(file.fileName()).absolutePath()) || !file.open(mode))
        return false;
    if (!file.setPermissions(privateFilePermissions))
        qCWarning(lcPrivateFiles) << "Could not make" << file.fileName() << "private";
    return true;
}

bool makePrivateFile(const QString& path)
{
    QFile file(path);
    // ReadWrite creates a missing file but does not truncate one that exists, so existing content
    // survives; the file closes when `file` goes out of scope.
    return openPrivateFile(file, QIODevice::ReadWrite);
}
