#include "services/DocumentsFolder.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace
{

QMutex folderMutex;
QString folderOverride;

} // namespace

QString applicationDataFolder()
{
    {
        QMutexLocker lock(&folderMutex);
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
