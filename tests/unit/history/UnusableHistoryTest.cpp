// Its own program: the death tests below fork, and a fork only works for threads the parent
// never started, such as the history's saving queue.
#include "platform/FatalMessage.h"
#include "services/DataBase.h"
#include "services/ImageSaveService.h"
#include "support/TaskRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace
{

// Tells on which thread the message was shown, where a death test can read it.
class ThreadReportingFatalMessage : public FatalMessage
{
public:
    void show(const QString& title, const QString&) override
    {
        const bool main = QThread::currentThread() == QCoreApplication::instance()->thread();
        std::fprintf(stderr, "Shown on the %s thread: %s\n", main ? "main" : "other", qPrintable(title));
    }
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The history was fine when the application started; then something overwrote it.
TEST(UnusableHistory, FoundAfterStartItIsReportedOnTheMainThreadAndLeftAsItIs)
{
    QTemporaryDir folder;
    const DataBase history(DataFolder(folder.path()));
    const QString database = history.configuration().filePath;
    history.open().reset();
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();
    const QByteArray garbage = readFile(database);
    FatalMessage::setShared(std::make_shared<ThreadReportingFatalMessage>());
    GTEST_FLAG_SET(death_test_style, "fast");

    QImage result(64, 48, QImage::Format_RGB32);
    result.fill(Qt::red);
    EXPECT_EXIT(runTask(ImageSaveService::saveToHistory(result, history)), ::testing::ExitedWithCode(1),
        "No db config: .*not a database.*\nShown on the main thread: The history cannot be opened");
    EXPECT_EQ(readFile(database), garbage);
    EXPECT_TRUE(QDir(history.folder().documents()).entryList(QDir::Files).isEmpty())
        << "the result's file went with it";

    const auto readElsewhere = [&history] {
        std::thread reader([history] { history.allHistory(); });
        reader.detach();
        processEventsFor(std::chrono::seconds(10));
    };
    EXPECT_EXIT(readElsewhere(), ::testing::ExitedWithCode(1),
        "No db config: .*\nShown on the main thread: The history cannot be opened");
    EXPECT_EQ(readFile(database), garbage);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
}

} // namespace
