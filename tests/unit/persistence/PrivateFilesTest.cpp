/*
 * Tests openPrivateFile and makePrivateFile under a umask of 022, where ordinary creation gives
 * files mode 644 and folders 755. Opening a file through openPrivateFile, with QSaveFile or QFile,
 * creates each missing parent folder with mode 700 and the file with 600. A parent that existed
 * before keeps its mode. Files created earlier with wider modes are narrowed to 600, and their
 * folder to 700, with their content unchanged.
 */
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// In octal, as chmod writes it.
std::string modeOf(const QString& path)
{
    // Returns the permission bits, including setuid, setgid and sticky, as octal text, so 0700
    // reads "700". A failed stat yields "missing", which makes a comparison fail with a readable
    // value.
    struct stat status {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return "missing";
    return QString::number(status.st_mode & 07777, 8).toStdString();
}

// The usual mask, under which files are made readable by everyone.
class PrivateFiles : public ::testing::Test
{
protected:
    // umask returns the previous mask, which TearDown puts back because the mask applies to the
    // whole process.
    void SetUp() override { m_mask = ::umask(022); }
    void TearDown() override { ::umask(m_mask); }

    QTemporaryDir home;

private:
    mode_t m_mask = 022;
};

} // namespace

TEST_F(PrivateFiles, NewFoldersAndFilesAreTheUsersAloneAndAnExistingParentKeepsItsMode)
{
    // 705 is a mode that creation under 022 never gives, so finding it unchanged shows
    // openPrivateFile left the existing parent alone.
    ASSERT_TRUE(QFile::setPermissions(home.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
            | QFileDevice::ExeOther));
    const QString data = home.filePath(QStringLiteral("share/Quendra/Quendra"));
    QSaveFile queue(data + QStringLiteral("/analytics/events.json"));
    ASSERT_TRUE(openPrivateFile(queue, QIODevice::WriteOnly));
    queue.write("[]");
    ASSERT_TRUE(queue.commit());
    QFile result(data + QStringLiteral("/Documents/result.jpg"));
    ASSERT_TRUE(openPrivateFile(result, QIODevice::WriteOnly | QIODevice::NewOnly));
    result.close();

    // Every folder from the first one that was missing down to both leaves must be 700.
    for (const char* folder : { "share", "share/Quendra", "share/Quendra/Quendra", "share/Quendra/Quendra/analytics",
             "share/Quendra/Quendra/Documents" })
        EXPECT_EQ(modeOf(home.filePath(QString::fromLatin1(folder))), "700") << folder;
    EXPECT_EQ(modeOf(queue.fileName()), "600");
    EXPECT_EQ(modeOf(result.fileName()), "600");
    EXPECT_EQ(modeOf(home.path()), "705") << "a folder the application did not make keeps its mode";
}

TEST_F(PrivateFiles, FilesOfAnEarlierVersionAreNarrowedAndKeepTheirContent)
{
    const QString folder = home.filePath(QStringLiteral("Quendra"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString settings = folder + QStringLiteral("/Quendra.conf");
    const QString deviceId = folder + QStringLiteral("/device_id");
    for (const QString& path : { settings, deviceId }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nisOnboardingViewed=true\n");
    }
    // These baselines show that plain creation gives 644 and 755, so the later 600 and 700 come
    // from the private-file calls.
    ASSERT_EQ(modeOf(settings), "644");
    ASSERT_EQ(modeOf(folder), "755");

    // makePrivateFile narrows the existing file in place, while the other file is replaced through
    // a QSaveFile.
    ASSERT_TRUE(makePrivateFile(settings));
    QSaveFile replaced(deviceId);
    ASSERT_TRUE(openPrivateFile(replaced, QIODevice::WriteOnly));
    replaced.write("0123");
    ASSERT_TRUE(replaced.commit());

    EXPECT_EQ(modeOf(folder), "700");
    EXPECT_EQ(modeOf(settings), "600");
    EXPECT_EQ(modeOf(deviceId), "600");
    QFile kept(settings);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("[General]\nisOnboardingViewed=true\n"));
}
