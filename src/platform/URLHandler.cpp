/*
 * Decides whether a URL's scheme has a handler by scanning XDG association files for an
 * "x-scheme-handler/<scheme>" entry, and opens URLs through QDesktopServices. The file list is
 * fixed at construction, and every canOpen call rereads the files; the shared handler lives in a
 * slot that start-up fills.
 */
#include "platform/URLHandler.h"

#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace
{

// True when the file names a non-empty handler for mimeType outside the [Removed Associations]
// section; an unreadable or missing file counts as naming none.
bool fileNamesSchemeHandler(const QString& path, const QString& mimeType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    bool removedSection = false;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(u'[')) {
            // Each section header decides whether the lines below it are removals, until the next
            // header.
            removedSection = line == QLatin1String("[Removed Associations]");
            continue;
        }
        if (removedSection || !line.startsWith(mimeType))
            continue;
        const QString rest = line.mid(mimeType.size()).trimmed();
        // With mimeType "x-scheme-handler/https": "x-scheme-handler/https=app.desktop;" leaves
        // "app.desktop" and matches, "=;" leaves nothing, and "x-scheme-handler/httpsx=…" fails
        // because its rest starts with "x".
        if (rest.startsWith(u'=') && !rest.mid(1).remove(u';').trimmed().isEmpty())
            return true;
    }
    return false;
}

SharedSlot<URLHandler>& sharedSlot()
{
    static SharedSlot<URLHandler> slot;
    return slot;
}

} // namespace

std::shared_ptr<URLHandler> URLHandler::shared()
{
    return sharedSlot().get();
}

void URLHandler::setShared(std::shared_ptr<URLHandler> handler)
{
    sharedSlot().set(std::move(handler));
}

DesktopURLHandler::DesktopURLHandler()
    : m_associationFiles(standardAssociationFiles())
{
}

DesktopURLHandler::DesktopURLHandler(QStringList associationFiles)
    : m_associationFiles(std::move(associationFiles))
{
}

QStringList DesktopURLHandler::standardAssociationFiles()
{
    // User config directories come first, then each applications directory's mimeapps.list and
    // mimeinfo.cache; a match in any of them is enough.
    QStringList files;
    const auto configDirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const auto& dir : configDirs)
        files << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
    const auto applicationDirs = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const auto& dir : applicationDirs) {
        files << QDir(dir).filePath(QStringLiteral("mimeapps.list"))
              << QDir(dir).filePath(QStringLiteral("mimeinfo.cache"));
    }
    return files;
}

bool DesktopURLHandler::canOpen(const QUrl& url) const
{
    // An invalid URL or one without a scheme is refused before any file is read.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString mimeType = QStringLiteral("x-scheme-handler/") + url.scheme().toLower();
    return std::any_of(m_associationFiles.cbegin(), m_associationFiles.cend(),
        [&mimeType](const QString& path) { return fileNamesSchemeHandler(path, mimeType); });
}

bool DesktopURLHandler::open(const QUrl& url)
{
    const bool opened = QDesktopServices::openUrl(url);
    if (!opened)
        qCWarning(lcUrlHandler).noquote() << "Could not open" << url.toString();
    return opened;
}

void URLHandler::installDefault(std::function<std::shared_ptr<URLHandler>()> makeDefault)
{
    sharedSlot().installDefault(std::move(makeDefault));
}
