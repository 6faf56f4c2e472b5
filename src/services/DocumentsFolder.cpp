/*
 * Resolves the application's data folder, either a folder set through setApplicationDataFolder or
 * the platform AppDataLocation, and derives the documents folder and result file paths from it on
 * each call. The override is guarded by a mutex, so it may be set and read from different threads.
 * Result files are read capped at 256 MiB, with symbolic links refused.
 */
#include "services/DocumentsFolder.h"

#include "platform/RegularFile.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace
{

// Results are JPEGs the application wrote itself; nothing near this size.
constexpr qint64 resultFileLimit = 256 * 1024 * 1024;

QMutex folderMutex;
QString folderOverride;

} // namespace

QString applicationDataFolder()
{
    {
        QMutexLocker lock(&folderMutex);
        // The lock is released before QStandardPaths is queried; an empty override falls through
        // to the platform location.
        if (!folderOverride.isEmpty())
            return folderOverride;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void setApplicationDataFolder(const QString& folder)
{
    QMutexLocker lock(&folderMutex);
    folderOverride = folder;
}

QString documentsFolder()
{
    const auto root = applicationDataFolder();
    if (root.isEmpty())
        return {};
    return root + QStringLiteral("/Documents");
}

std::optional<QString> resultFilePath(const QString& fileName)
{
    // The same rule as DataFolder::resultFilePath: one plain name, with no separators, no NUL, and
    // neither "." nor "..".
    const bool plain = !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..")
        && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
        && !fileName.contains(QChar(u'\0'));
    const auto documents = documentsFolder();
    if (!plain || documents.isEmpty())
        return std::nullopt;
    return documents + QLatin1Char('/') + fileName + QStringLiteral(".jpg");
}

QByteArray readResultFile(const QString& fileName)
{
    const auto path = resultFilePath(fileName);
    // No valid path, or a failed read, gives empty bytes.
    return path ? readRegularFile(*path, resultFileLimit, SymbolicLinks::refuse).bytes : QByteArray();
}
