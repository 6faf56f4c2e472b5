/*
 * Exercises replaceFile, which writes a file's new contents through a writer supplied by the
 * caller and reports whether the whole replacement succeeded. The helpers read a file back, write
 * bytes through replaceFile, reduce permissions to the read and write bits, and list every entry
 * of a folder, hidden ones included, so any leftover temporary file would show. The tests cover a
 * failing writer, a missing parent folder, and the permissions that a replaced or newly created
 * file ends up with.
 */
#include "platform/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace
{

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    // The writer reports success only when every byte was written, so a short write makes
    // replaceFile fail.
    return replaceFile(path, [&](QFileDevice& file) { return file.write(bytes) == bytes.size(); });
}

QFileDevice::Permissions permissions(const QString& path)
{
    // Masks out the execute bits and Qt's current-user flags, so a comparison depends only on the
    // owner, group and other read and write bits.
    return QFile(path).permissions()
        & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

// Nothing but the named files is left in the folder.
QStringList entries(const QTemporaryDir& folder)
{
    // Hidden is included so that a dot-named temporary file left beside the target would still be
    // listed.
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST(FileReplacement, AFailedWriteLeavesTheOldFileAndNothingBesideIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(writeAll(path, "old"));
    // The writer writes part of the data and then reports failure: the old bytes must survive and
    // no partial file may remain.
    EXPECT_FALSE(replaceFile(path, [](QFileDevice& file) {
        file.write("half");
        return false;
    }));
    EXPECT_EQ(contents(path), QByteArray("old"));
    EXPECT_EQ(entries(folder), QStringList { QStringLiteral("picture.png") });

    // The parent folder does not exist, so the replacement fails and nothing is created in the
    // test folder.
    EXPECT_FALSE(writeAll(folder.filePath(QStringLiteral("missing/picture.png")), "new"));
    EXPECT_EQ(entries(folder), QStringList { QStringLiteral("picture.png") });
}

TEST(FileReplacement, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask)
{
    QTemporaryDir folder;
    const QString kept = folder.filePath(QStringLiteral("kept.png"));
    ASSERT_TRUE(writeAll(kept, "old"));
    const auto shared
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Narrowed to owner read/write plus group read before rewriting, so the check can tell kept
    // permissions from those a new file would get.
    ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(writeAll(kept, "new"));
    EXPECT_EQ(contents(kept), QByteArray("new"));
    EXPECT_EQ(permissions(kept), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    // umask is process-wide, so it is restored before the assertion and a failure cannot leave it
    // changed for later tests. With 022 the new file gets owner read/write and read for group and
    // others, which is the value in shared.
    const mode_t previous = ::umask(022);
    const QString fresh = folder.filePath(QStringLiteral("fresh.png"));
    const bool written = writeAll(fresh, "new");
    ::umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(permissions(fresh), shared);
    EXPECT_EQ(entries(folder), (QStringList { QStringLiteral("fresh.png"), QStringLiteral("kept.png") }));
}
