/*
 * Tests the image history end to end. A global gtest environment builds one DataBase over a
 * temporary folder, and each test starts with the database file and documents folder removed.
 * Saves go through ImageSaveService::saveToHistory and are run to completion by runTask, and the
 * tests check the resulting records, JPEG files, announcements and popups. Other tests hold the
 * SQLite file with HistoryLock, cap file growth with FileGrowthLimit or setrlimit, or kill a
 * forked child mid-write. They show how saving, start-up reconciliation and opening behave when
 * the database is busy, the disk is full, the file is unusable or a write is cut short.
 */
#include "platform/FatalMessage.h"
#include "services/DataBase.h"
#include "services/ImageSaveService.h"
#include "services/Storage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include "support/FileGrowthLimit.h"
#include "support/HistoryLock.h"
#include "support/TaskRunner.h"
#include "support/doubles/InMemoryUserDefaults.h"
#include "support/doubles/PopupRecorder.h"
#include "support/doubles/PrintingFatalMessage.h"

#include <sys/resource.h>

#include <csignal>
#include <optional>

namespace
{

// The history every test here works in, in a folder of its own.
class HistoryEnvironment : public ::testing::Environment
{
public:
    // Runs once before any test. Stdout is captured across both construction and one copy, so a
    // test can check that only construction printed the path.
    void SetUp() override
    {
        testing::internal::CaptureStdout();
        history.emplace(DataFolder(folder.path()));
        // The copy is made only to show that copying a DataBase prints nothing.
        [[maybe_unused]] const DataBase copy = *history;
        printedByConstruction = testing::internal::GetCapturedStdout();
    }

    QTemporaryDir folder;
    std::optional<DataBase> history;
    std::string printedByConstruction;
};

// gtest takes ownership of the environment and calls its SetUp before the first test; the pointer
// is kept so tests can reach its history and folder.
auto* const environment = static_cast<HistoryEnvironment*>(::testing::AddGlobalTestEnvironment(new HistoryEnvironment));

const DataBase& historyUnderTest()
{
    return *environment->history;
}

QString databasePath()
{
    return historyUnderTest().configuration().filePath;
}

QString documentsFolder()
{
    return historyUnderTest().folder().documents();
}

QString resultPath(const QString& fileName)
{
    return documentsFolder() + QLatin1Char('/') + fileName + QStringLiteral(".jpg");
}

QImage filled(Qt::GlobalColor color)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Aborts instead of returning, since each caller needs the fixture on disk for its test to
    // mean anything.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The inner scope destroys the QSqlDatabase handle before removeDatabase, which Qt needs to drop
// the connection cleanly. It also lets the fixed connection name be reused on the next call.
void makeSqliteFile(const QString& path, const QStringList& statements)
{
    {
        auto database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        database.setDatabaseName(path);
        database.open();
        for (const auto& statement : statements)
            QSqlQuery(database).exec(statement);
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

class HistoryTest : public ::testing::Test
{
protected:
    // The shared DataBase object lives on, so only its file and the documents folder are cleared
    // between tests.
    void SetUp() override
    {
        QFile::remove(databasePath());
        QDir(documentsFolder()).removeRecursively();
    }
};

TEST_F(HistoryTest, ConfigurationPrintsTheFileUrlOnceAndItsCopiesNothing)
{
    const auto expected = "Database path:\nfile://" + environment->folder.path().toStdString() + "/history.sqlite\n";
    EXPECT_EQ(environment->printedByConstruction, expected);
}

TEST_F(HistoryTest, EmptyHistoryHasNoRecordsAndRecordsItsSchemaVersion)
{
    EXPECT_TRUE(historyUnderTest().allHistory().isEmpty());

    // sqlite3 reads the file apart from the app: user_version must print 1 and the HistoryObject
    // table must exist and be empty.
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "sqlite3 is not installed";
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
        { databasePath(), QStringLiteral("PRAGMA user_version; SELECT count(*) FROM HistoryObject;") });
    ASSERT_TRUE(sqlite.waitForFinished());
    EXPECT_EQ(sqlite.readAllStandardOutput(), "1\n0\n");
}

TEST_F(HistoryTest, SavedResultsAreListedNewestFirstWithTheirFiles)
{
    const Qt::GlobalColor colours[] = { Qt::red, Qt::green, Qt::blue };
    for (const auto colour : colours)
        runTask(ImageSaveService::saveToHistory(filled(colour), historyUnderTest()));

    const auto history = historyUnderTest().allHistory();
    ASSERT_EQ(history.size(), 3);
    // Result names are upper-case UUIDs without braces.
    const QRegularExpression uuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    QSet<QString> names;
    // Newest first means index 0 is the last save: index 0 is compared with colours[2] (blue) and
    // index 2 with colours[0] (red).
    for (qsizetype index = 0; index < history.size(); ++index) {
        const auto& record = history[index];
        EXPECT_TRUE(uuid.match(record.fileName).hasMatch()) << record.fileName.toStdString();
        names.insert(record.fileName);
        const QImage stored(resultPath(record.fileName), "JPEG");
        ASSERT_FALSE(stored.isNull());
        // JPEG keeps the colour well enough to tell which save this was.
        EXPECT_LT(std::abs(stored.pixelColor(10, 10).hue() - QColor(colours[2 - index]).hue()), 10);
        if (index > 0) {
            EXPECT_GE(history[index - 1].date, record.date);
        }
    }
    // Three distinct names show that each save got its own file.
    EXPECT_EQ(names.size(), 3);
}

TEST_F(HistoryTest, ASaveEndsWithItsRecordInTheHistoryAndIsAnnouncedOnTheMainThread)
{
    QList<HistoryObject> announced;
    bool listedWhenAnnounced = false;
    bool onMainThread = false;
    QObject receiver;
    // receiver is the connection's context, so the lambda is disconnected when the test ends and
    // later saves do not reach it.
    QObject::connect(&ImageSaveService::events(), &HistoryEvents::saved, &receiver, [&](const HistoryObject& object) {
        announced.append(object);
        // Checked inside the handler: the record must already be readable when the saved signal
        // fires.
        listedWhenAnnounced = historyUnderTest().allHistory().contains(object);
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    const auto saved = runTask(ImageSaveService::saveToHistory(filled(Qt::red), historyUnderTest()));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(historyUnderTest().allHistory(), QList<HistoryObject> { *saved });
    EXPECT_TRUE(QFile::exists(resultPath(saved->fileName)));
    EXPECT_EQ(announced, QList<HistoryObject> { *saved });
    EXPECT_TRUE(listedWhenAnnounced);
    EXPECT_TRUE(onMainThread);
}

TEST_F(HistoryTest, AFailedSaveKeepsNeitherFileNorRecordAndTellsTheUser)
{
    const auto kept = runTask(ImageSaveService::saveToHistory(filled(Qt::red), historyUnderTest()));
    ASSERT_TRUE(kept.has_value());
    const QStringList keptFiles = QDir(documentsFolder()).entryList(QDir::Files);
    // The JPEG fits in the room the second case leaves; the database's journal does not.
    ASSERT_LT(QFileInfo(resultPath(kept->fileName)).size(), 4096);
    // room is the byte cap that FileGrowthLimit sets: 0 stops the JPEG itself, while 4096 lets the
    // JPEG through but not the database write.
    const struct {
        const char* failing;
        rlim_t room;
    } cases[] = { { "the file", 0 }, { "the record", 4096 } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.failing);
        // Popups from earlier saves are dismissed and cleared first, so the first popup seen
        // belongs to this case.
        PopupPresenter::dismiss();
        QCoreApplication::processEvents();
        clearShownPopups();
        std::optional<HistoryObject> saved;
        {
            // The limit lives only in this block, so it is lifted before the checks and the next
            // case.
            const FileGrowthLimit full(entry.room);
            saved = runTask(ImageSaveService::saveToHistory(filled(Qt::blue), historyUnderTest()));
        }
        EXPECT_FALSE(saved.has_value());
        EXPECT_EQ(historyUnderTest().allHistory(), QList<HistoryObject> { *kept });
        EXPECT_EQ(QDir(documentsFolder()).entryList(QDir::Files), keptFiles);
        ASSERT_TRUE(QTest::qWaitFor([] { return !shownPopups().isEmpty(); }, 2000));
        EXPECT_EQ(shownPopups().constFirst().text, ImageSaveService::saveFailedText);
        EXPECT_EQ(shownPopups().constFirst().duration, 2.5);
    }
}

TEST_F(HistoryTest, StartUpRemovesWhatAnInterruptedSaveOrDeleteLeftAndNothingElse)
{
    const auto kept = runTask(ImageSaveService::saveToHistory(filled(Qt::red), historyUnderTest()));
    const auto fileGone = runTask(ImageSaveService::saveToHistory(filled(Qt::green), historyUnderTest()));
    ASSERT_TRUE(kept && fileGone);
    QFile::remove(resultPath(fileGone->fileName));

    // Builds a name in the form results use: an upper-case UUID without braces.
    const auto newName = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); };
    // Creates a file and backdates its modification time; the file is reopened read-write because
    // setFileTime works on an open file.
    const auto leftover = [](const QString& path, qint64 secondsAgo) {
        writeFile(path, "a result");
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite)
            || !file.setFileTime(
                QDateTime::currentDateTimeUtc().addSecs(-secondsAgo), QFileDevice::FileModificationTime))
            std::abort();
        return path;
    };
    // An hour-old result file with no record is the only leftover that reconciliation may delete.
    const QString orphan = leftover(resultPath(newName()), 3600);
    const QStringList untouched {
        // Perhaps another running instance's save between its two steps.
        leftover(resultPath(newName()), 0),
        // Not named as results are.
        leftover(documentsFolder() + QStringLiteral("/holiday.jpg"), 3600),
        leftover(resultPath(newName().toLower()), 3600),
        leftover(documentsFolder() + QLatin1Char('/') + newName() + QStringLiteral(".jpeg"), 3600),
    };
    // A link named like a result but pointing at holiday.jpg must survive, still as a link.
    const QString link = resultPath(newName());
    ASSERT_TRUE(QFile::link(untouched[1], link));

    // Besides the orphan file, reconcileHistory drops the record whose file was removed above,
    // leaving only kept.
    ImageSaveService::reconcileHistory(historyUnderTest()).waitForFinished();

    EXPECT_EQ(historyUnderTest().allHistory(), QList<HistoryObject> { *kept });
    EXPECT_TRUE(QFile::exists(resultPath(kept->fileName)));
    EXPECT_FALSE(QFile::exists(orphan));
    for (const QString& path : untouched)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Another program holding the history locked is a passing condition: the work waits for it,
// never for long on the calling thread, and nothing ends the process.
TEST_F(HistoryTest, ALockedHistoryIsReportedAsBusyAtOnceAndReadOnceFree)
{
    const auto kept = runTask(ImageSaveService::saveToHistory(filled(Qt::red), historyUnderTest()));
    ASSERT_TRUE(kept.has_value());
    HistoryLock lock(databasePath());
    ASSERT_TRUE(lock.isHeld());

    const std::pair<const char*, std::function<void()>> attempts[] = {
        { "reading", [] { historyUnderTest().allHistory(); } },
        { "opening", [] { historyUnderTest().open(); } },
    };
    // Reading and opening must each throw a busy DatabaseError within a second rather than wait
    // out the lock.
    for (const auto& [name, attempt] : attempts) {
        SCOPED_TRACE(name);
        QElapsedTimer waited;
        waited.start();
        try {
            attempt();
            ADD_FAILURE() << "a locked history was read";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.isBusy()) << error.what();
        }
        EXPECT_LT(waited.elapsed(), 1000) << "a caller on the UI thread would stall";
    }
    // Once the lock is gone the same history reads normally, with the earlier record intact.
    lock.release();
    EXPECT_EQ(historyUnderTest().allHistory(), QList<HistoryObject> { *kept });
}

TEST_F(HistoryTest, ASaveThatMeetsALockKeepsItsFileAndAddsItsRecordOnceTheLockGoes)
{
    QList<HistoryObject> announced;
    QObject receiver;
    QObject::connect(&ImageSaveService::events(), &HistoryEvents::saved, &receiver,
        [&](const HistoryObject& object) { announced.append(object); });
    // Exclusive: not even the schema can be read; immediate: only the record cannot be written.
    for (const auto kind : { HistoryLock::Kind::exclusive, HistoryLock::Kind::immediate }) {
        SCOPED_TRACE(kind == HistoryLock::Kind::exclusive ? "exclusive" : "immediate");
        // Each lock kind starts from an empty history. Opening makes the database file exist
        // again, and the returned handle is dropped at once, before the lock is taken on that
        // file.
        QFile::remove(databasePath());
        QDir(documentsFolder()).removeRecursively();
        historyUnderTest().open().reset();
        announced.clear();
        PopupPresenter::dismiss();
        QCoreApplication::processEvents();
        clearShownPopups();
        auto lock = std::make_unique<HistoryLock>(databasePath(), kind);
        ASSERT_TRUE(lock->isHeld());

        // The save is left running; the user must be told it is pending, not that it failed.
        auto saving = ImageSaveService::saveToHistory(filled(Qt::blue), historyUnderTest());
        ASSERT_TRUE(QTest::qWaitFor([] { return !shownPopups().isEmpty(); }, 5000));
        EXPECT_EQ(shownPopups().constFirst().text, ImageSaveService::savePendingText);
        // Several attempts meet the lock meanwhile.
        processEventsFor(3 * DataBase::busyRetryInterval);
        // The save is still waiting on the lock, yet its JPEG is already in the folder.
        EXPECT_FALSE(saving.isReady());
        const QStringList files = QDir(documentsFolder()).entryList(QDir::Files);
        EXPECT_EQ(files.size(), 1) << "the result's file waits for its record";

        // Releasing the lock lets a later retry add the record, and up to 5 s is allowed for that.
        lock.reset();
        const auto saved = runTask(std::move(saving), std::chrono::seconds(5));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(historyUnderTest().allHistory(), QList<HistoryObject> { *saved });
        EXPECT_EQ(files, QStringList { saved->fileName + QStringLiteral(".jpg") });
        EXPECT_TRUE(QFile::exists(resultPath(saved->fileName)));
        EXPECT_EQ(announced, QList<HistoryObject> { *saved });
        EXPECT_EQ(shownPopups().size(), 1) << "no failure is reported";
    }
}

TEST_F(HistoryTest, StartUpWithALockedHistoryRemovesNothingAndTheNextStartDoes)
{
    const auto kept = runTask(ImageSaveService::saveToHistory(filled(Qt::red), historyUnderTest()));
    const auto fileGone = runTask(ImageSaveService::saveToHistory(filled(Qt::green), historyUnderTest()));
    ASSERT_TRUE(kept && fileGone);
    QFile::remove(resultPath(fileGone->fileName));
    const QString orphan = resultPath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    writeFile(orphan, "a result");
    {
        QFile file(orphan);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    // Under either lock kind, reconciliation must delete neither the old orphan file nor the
    // record whose file is gone.
    for (const auto kind : { HistoryLock::Kind::exclusive, HistoryLock::Kind::immediate }) {
        SCOPED_TRACE(kind == HistoryLock::Kind::exclusive ? "exclusive" : "immediate");
        HistoryLock lock(databasePath(), kind);
        ASSERT_TRUE(lock.isHeld());
        ImageSaveService::reconcileHistory(historyUnderTest()).waitForFinished();
        EXPECT_TRUE(QFile::exists(orphan));
        EXPECT_TRUE(QFile::exists(resultPath(kept->fileName)));
        lock.release();
        EXPECT_EQ(historyUnderTest().allHistory().size(), 2)
            << "the record without a file is taken out only once the lock goes";
    }

    // Unlocked, the same pass removes both the orphan file and the record that has no file.
    ImageSaveService::reconcileHistory(historyUnderTest()).waitForFinished();
    EXPECT_FALSE(QFile::exists(orphan));
    EXPECT_EQ(historyUnderTest().allHistory(), QList<HistoryObject> { *kept });
    EXPECT_TRUE(QFile::exists(resultPath(kept->fileName)));
}

TEST_F(HistoryTest, ImageWithoutPixelsWritesNothing)
{
    // A null QImage has no pixels, so the save must write neither a file nor a record.
    runTask(ImageSaveService::saveToHistory(QImage(), historyUnderTest()));
    EXPECT_TRUE(historyUnderTest().allHistory().isEmpty());
    EXPECT_TRUE(QDir(documentsFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(HistoryTest, DeletedRecordsLeaveTheListAndMissingFilesStayListed)
{
    runTask(ImageSaveService::saveToHistory(filled(Qt::red), historyUnderTest()));
    runTask(ImageSaveService::saveToHistory(filled(Qt::blue), historyUnderTest()));
    const auto before = historyUnderTest().allHistory();
    ASSERT_EQ(before.size(), 2);

    const auto removed = before[0];
    // The file is deleted through Storage and the record through a write transaction.
    Storage(std::make_shared<InMemoryUserDefaults>(), historyUnderTest().folder()).deleteImage(removed.fileName);
    const auto database = historyUnderTest().open();
    DataBase::update([&] { database->remove(removed.id); }, nullptr, *database);
    // Removing the same id a second time leaves the list as it was.
    DataBase::update([&] { database->remove(removed.id); }, nullptr, *database);
    EXPECT_FALSE(QFile::exists(resultPath(removed.fileName)));
    EXPECT_EQ(historyUnderTest().allHistory(), QList<HistoryObject> { before[1] });

    // allHistory lists records whether or not their file exists.
    QFile::remove(resultPath(before[1].fileName));
    EXPECT_EQ(historyUnderTest().allHistory(), QList<HistoryObject> { before[1] });
}

TEST_F(HistoryTest, RecordsSurviveClosingAndReopening)
{
    QTemporaryDir folder;
    // The own subfolder does not exist beforehand, so opening has to create it.
    const DatabaseConfiguration configuration { folder.filePath(QStringLiteral("own/history.sqlite")), 1 };
    auto record = HistoryObject::make();
    record.fileName = QStringLiteral("NAME");
    QList<HistoryObject> copies;
    {
        HistoryDatabase database(configuration);
        // The database is closed when this scope ends, and the reopened one must read the record
        // back from disk.
        DataBase::update([&] { database.add(record); }, nullptr, database);
        copies = database.objectsNewestFirst();
    }
    EXPECT_EQ(copies, QList<HistoryObject> { record });
    HistoryDatabase reopened(configuration);
    EXPECT_EQ(reopened.objectsNewestFirst(), QList<HistoryObject> { record });
}

TEST_F(HistoryTest, FailedTransactionIsRolledBackReportedAndPrinted)
{
    const auto database = historyUnderTest().open();
    const auto first = HistoryObject::make();
    auto duplicate = HistoryObject::make();
    duplicate.id = first.id;

    std::vector<std::optional<DatabaseError>> reported;
    testing::internal::CaptureStdout();
    // Three adds run in one transaction. The third reuses the second's id and breaks the unique
    // key, so none of the three remain.
    DataBase::update(
        [&] {
            database->add(HistoryObject::make());
            database->add(first);
            database->add(duplicate);
        },
        [&](std::optional<DatabaseError> error) { reported.push_back(std::move(error)); }, *database);
    // An exception that is not from the database is still printed, and it reaches the callback as
    // an empty optional.
    DataBase::update([] { throw std::runtime_error("not the database"); },
        [&](std::optional<DatabaseError> error) { reported.push_back(std::move(error)); }, *database);
    const auto printed = QString::fromStdString(testing::internal::GetCapturedStdout());

    ASSERT_EQ(reported.size(), 2u);
    EXPECT_TRUE(reported[0].has_value());
    EXPECT_FALSE(reported[1].has_value());
    EXPECT_TRUE(printed.contains(QStringLiteral("UNIQUE constraint failed")));
    EXPECT_TRUE(printed.endsWith(QStringLiteral("Write transaction failed:\nnot the database\n")));
    EXPECT_TRUE(database->objectsNewestFirst().isEmpty());
}

TEST_F(HistoryTest, UnusableDatabaseEndsTheProcessCleanlyAfterTellingTheUser)
{
    // Forked without a new start, so that the child works on this test's own folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // PrintingFatalMessage is shared so the child prints what the user would be shown, which the
    // exit pattern then matches.
    FatalMessage::setShared(std::make_shared<PrintingFatalMessage>());
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* message;
    };
    const QByteArray notSqlite(4096, 'x');
    // Each case leaves the database path unusable in its own way. The child must exit with status
    // 1 after the message and leave the path as it was.
    const Case cases[] = {
        { "not SQLite", [&] { writeFile(databasePath(), notSqlite); }, "No db config: .*not a database" },
        { "newer schema", [] { makeSqliteFile(databasePath(), { QStringLiteral("PRAGMA user_version = 2") }); },
            "No db config: .*schema version 2, newer than 1" },
        { "foreign database", [] { makeSqliteFile(databasePath(), { QStringLiteral("PRAGMA user_version = 1") }); },
            "No db config: .*no HistoryObject table" },
        { "a folder in its place", [] { QDir().mkpath(databasePath() + QStringLiteral("/inside")); },
            "No db config: .*Cannot open" },
    };
    for (const auto& testCase : cases) {
        testCase.prepare();
        const QFileInfo before(databasePath());
        // The bytes are read before the child runs, so it can be checked afterwards that the file
        // was left untouched.
        const QByteArray bytesBefore = before.isFile() ? readFile(databasePath()) : QByteArray();
        // Exit status 1 rather than an abort, with the message shown before it.
        EXPECT_EXIT(historyUnderTest().allHistory(), ::testing::ExitedWithCode(1),
            std::string(testCase.message) + ".*\nShown: The history cannot be opened: .*" + databasePath().toStdString()
                + ". It has not been changed.")
            << testCase.name;
        const QFileInfo after(databasePath());
        EXPECT_EQ(after.isDir(), before.isDir()) << testCase.name;
        if (before.isFile()) {
            EXPECT_EQ(readFile(databasePath()), bytesBefore) << testCase.name << ": the file is left as it was";
        }
        // Both a folder and a file are removed, so the next case starts with nothing at the path.
        QDir(databasePath()).removeRecursively();
        QFile::remove(databasePath());
    }
    // Set back to threadsafe so later death tests do not run in the fast style.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
}

TEST_F(HistoryTest, AFullDiskLeavesNoEmptyDatabaseBehind)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    FatalMessage::setShared(std::make_shared<PrintingFatalMessage>());
    // No file may grow: as on a full disk, SQLite can create the file but write nothing.
    const auto fillDiskAndOpen = [] {
        // SIGXFSZ is ignored so that writing past the limit fails with an error instead of killing
        // the child. The zeroed rlimit sets both limits to 0, and both settings last only in the
        // forked child.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit noGrowth {};
        setrlimit(RLIMIT_FSIZE, &noGrowth);
        historyUnderTest().allHistory();
    };
    // Its output cannot be kept either: only the exit status and the folder tell.
    EXPECT_EXIT(fillDiskAndOpen(), ::testing::ExitedWithCode(1), "");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The failed open must leave neither an empty database nor its journal behind.
    EXPECT_FALSE(QFileInfo::exists(databasePath()));
    EXPECT_FALSE(QFileInfo::exists(databasePath() + QStringLiteral("-journal")));
}

TEST_F(HistoryTest, KilledWriteLeavesAValidDatabaseWithoutTheRecord)
{
    QTemporaryDir folder;
    const DatabaseConfiguration configuration { folder.filePath(QStringLiteral("history.sqlite")), 1 };
    auto kept = HistoryObject::make();
    // The kept record is written and that connection closed before the child starts.
    HistoryDatabase(configuration).add(kept);

    GTEST_FLAG_SET(death_test_style, "fast");
    // The child begins a write, adds a record and is killed before it can commit.
    EXPECT_EXIT(
        {
            HistoryDatabase database(configuration);
            database.beginWrite();
            database.add(HistoryObject::make());
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    GTEST_FLAG_SET(death_test_style, "threadsafe");

    // The reopened file must be readable and hold only the record committed before the child ran.
    HistoryDatabase reopened(configuration);
    EXPECT_EQ(reopened.objectsNewestFirst(), QList<HistoryObject> { kept });
}

} // namespace
