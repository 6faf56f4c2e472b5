/*
 * Derives the documents folder and result file paths from one fixed root, and reads result files
 * capped at 256 MiB with symbolic links refused.
 */
#include "services/DataFolder.h"

#include "platform/RegularFile.h"

namespace
{

// Results are JPEGs the application wrote itself; nothing near this size.
constexpr qint64 resultFileLimit = 256 * 1024 * 1024;

} // namespace

DataFolder::DataFolder(QString root)
    : m_root(std::move(root))
{
}

QString DataFolder::documents() const
{
    if (m_root.isEmpty())
        return {};
    return m_root + QStringLiteral("/Documents");
}

std::optional<QString> DataFolder::resultFilePath(const QString& fileName) const
{
    // For example, "photo" gives <root>/Documents/photo.jpg, while "", ".", "..", "a/b", "a\b" and
    // a name with a NUL character give no path.
    const bool plain = !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..")
        && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
        && !fileName.contains(QChar(u'\0'));
    const auto folder = documents();
    if (!plain || folder.isEmpty())
        return std::nullopt;
    return folder + QLatin1Char('/') + fileName + QStringLiteral(".jpg");
}

QByteArray DataFolder::readResultFile(const QString& fileName) const
{
    const auto path = resultFilePath(fileName);
    // No valid path, or a failed read, gives empty bytes.
    return path ? readRegularFile(*path, resultFileLimit, SymbolicLinks::refuse).bytes : QByteArray();
}
