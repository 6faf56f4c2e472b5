/*
 * Checks how DataFolder turns a result name into a path. The name becomes a ".jpg" file directly
 * inside the Documents folder of the root, or no path when it could reach outside that folder. It
 * also checks that readResultFile returns bytes only for a regular file at such a path, and an
 * empty array otherwise.
 */
#include "services/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// True only when the file opens and every byte is written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(DataFolder, AResultFileIsAPlainNameInTheDocumentsFolder)
{
    const DataFolder folder(QStringLiteral("/data"));
    EXPECT_EQ(folder.documents(), QStringLiteral("/data/Documents"));
    EXPECT_EQ(folder.resultFilePath(QStringLiteral("A1B2")), QStringLiteral("/data/Documents/A1B2.jpg"));

    // Empty, "." and "..", names with either slash, and names with an embedded NUL all give no
    // path.
    const QString leadingOutside[] = { QString(), QStringLiteral("."), QStringLiteral(".."),
        QStringLiteral("../escaped"), QStringLiteral("sub/name"), QStringLiteral("sub\\name"),
        QStringLiteral("name") + QChar(u'\0') + QStringLiteral("x") };
    for (const QString& name : leadingOutside)
        EXPECT_FALSE(folder.resultFilePath(name)) << name.toStdString();

    // An empty root gives no Documents folder and no result path for any name.
    const DataFolder nowhere { QString() };
    EXPECT_TRUE(nowhere.documents().isEmpty());
    EXPECT_FALSE(nowhere.resultFilePath(QStringLiteral("A1B2")));
}

TEST(DataFolder, OnlyARegularResultFileIsRead)
{
    QTemporaryDir root;
    const DataFolder folder(root.path());
    ASSERT_TRUE(QDir().mkpath(folder.documents()));
    ASSERT_TRUE(writeFile(*folder.resultFilePath(QStringLiteral("kept")), "jpeg bytes"));
    ASSERT_TRUE(writeFile(root.filePath(QStringLiteral("secret.jpg")), "not a result"));
    // Documents/link.jpg becomes a symbolic link to a real file outside Documents; reading it must
    // still fail.
    ASSERT_TRUE(
        QFile::link(root.filePath(QStringLiteral("secret.jpg")), *folder.resultFilePath(QStringLiteral("link"))));
    ASSERT_TRUE(QDir().mkpath(*folder.resultFilePath(QStringLiteral("folder"))));
    // This file exists, so "../escaped" would find real bytes if it were joined onto Documents;
    // the empty result shows the name is refused rather than missing.
    ASSERT_TRUE(writeFile(root.filePath(QStringLiteral("escaped.jpg")), "outside"));

    EXPECT_EQ(folder.readResultFile(QStringLiteral("kept")), "jpeg bytes");
    for (const char* refused : { "link", "folder", "missing", "../escaped" })
        EXPECT_TRUE(folder.readResultFile(QString::fromLatin1(refused)).isEmpty()) << refused;
}

} // namespace
