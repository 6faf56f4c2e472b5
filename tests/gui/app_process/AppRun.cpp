/*
 * Launches the program as a child process in a temporary home of its own and reads back what it
 * leaves on disk there: its INI settings, queued analytics events and the SQLite history. The home
 * folder, every XDG folder and the backend, remote-config and analytics URLs are set in the
 * environment, which start hands to QProcess, so edits through environment() and logTo count only
 * before start. User drives the running process from outside: it finds a named control's screen
 * centre through AccessibilityBus, waits until the control stops moving, then clicks or types
 * through X11Windows into the window titled appWindowTitle. Settings and history can be seeded
 * before start and checked after the close.
 */
#include "AppRun.h"

#include "AccessibilityBus.h"
#include "X11Windows.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

AppRun::AppRun(const QString& backend)
{
    // The runtime folder is limited to its owner, since XDG_RUNTIME_DIR is expected to be private
    // and Qt warns when it is not.
    const QString runtime = m_home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // HOME and each XDG base folder point into the temporary home, so every run's settings, data
    // and cache start empty and go when QTemporaryDir removes the folder.
    m_environment.insert(QStringLiteral("HOME"), m_home.path());
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    m_environment.insert(QStringLiteral("QUENDRA_BACKEND_URL"), backend);
    m_environment.insert(QStringLiteral("QUENDRA_REMOTE_CONFIG_URL"), backend + QStringLiteral("/remote-config"));
    m_environment.insert(QStringLiteral("QUENDRA_ANALYTICS_URL"), backend + QStringLiteral("/analytics"));
    // Makes Qt publish the program's controls over AT-SPI even with no screen reader running;
    // AccessibilityBus finds nothing without it.
    m_environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
}

AppRun::~AppRun()
{
    // A test that stopped at a failed assertion leaves the program running; killing it and waiting
    // here keeps it from outliving the home folder that is removed right after.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool AppRun::start()
{
    m_process.setProcessEnvironment(m_environment);
    // Without a log path, the program's stderr is forwarded to this test's own; with one, it goes
    // into that file, where readTimingLog can parse it.
    if (m_logPath.isEmpty())
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        m_process.setStandardErrorFile(m_logPath);
    m_process.start(QStringLiteral(QUENDRA_APP_PROGRAM));
    return m_process.waitForStarted();
}

testing::AssertionResult AppRun::closeEndsWithStatusZero(const X11Windows& windows, Closing how)
{
    const int closed = how == Closing::request ? windows.requestClose(appWindowTitle) : windows.destroy(appWindowTitle);
    if (closed == 0)
        return testing::AssertionFailure() << "no window to close";
    QElapsedTimer sinceClose;
    sinceClose.start();
    // Waiting twice the deadline tells a slow ending from a hang: an end after 3000 ms passes this
    // wait but fails the elapsed check below, while a program still running at 4000 ms fails here.
    if (!m_process.waitForFinished(2 * appCloseDeadlineMs))
        return testing::AssertionFailure() << "still running " << 2 * appCloseDeadlineMs << " ms after the close";
    // A crash or kill is reported before the exit code, which carries no meaning for a CrashExit.
    if (m_process.exitStatus() != QProcess::NormalExit)
        return testing::AssertionFailure() << "ended by a signal after the close";
    if (m_process.exitCode() != 0)
        return testing::AssertionFailure() << "ended with status " << m_process.exitCode();
    if (sinceClose.elapsed() > appCloseDeadlineMs)
        return testing::AssertionFailure() << "took " << sinceClose.elapsed() << " ms to end";
    return testing::AssertionSuccess();
}

QSettings AppRun::settings() const
{
    // Opens the program's settings file directly, whether or not it exists yet; changes reach the
    // disk when the returned QSettings is synced or destroyed.
    return QSettings(m_home.filePath(QStringLiteral("config/Quendra/Quendra.conf")), QSettings::IniFormat);
}

void AppRun::asReturningUserWhoAllowedUploads()
{
    // The values are written to the file when `stored` goes out of scope at the end of this
    // method, so calling it before start puts them on disk in time.
    QSettings stored = settings();
    stored.setValue(QStringLiteral("isOnboardingViewed"), QByteArray("true"));
    stored.setValue(QStringLiteral("isUserConfirmUploading"), QByteArray("true"));
}

nlohmann::json AppRun::storedEvents() const
{
    QFile file(m_home.filePath(QStringLiteral("data/Quendra/Quendra/analytics/events.json")));
    if (!file.open(QIODevice::ReadOnly))
        return nlohmann::json::array();
    // A malformed file yields a discarded JSON value instead of an exception; a missing file is
    // taken as no waiting events.
    return nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
}

bool AppRun::keepInHistory(const QImage& picture)
{
    // The same upper-case UUID names the JPEG and fills the record's fileName column, so the
    // record and its picture match.
    const QString fileName = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!QDir().mkpath(dataFolder() + QStringLiteral("/Documents"))
        || !picture.save(dataFolder() + QStringLiteral("/Documents/") + fileName + QStringLiteral(".jpg"), "JPEG"))
        return false;
    // The home path makes the connection name differ between AppRun objects; the inner scope
    // destroys the database and query handles before removeDatabase, which Qt requires of a
    // connection it removes.
    const QString connection = QStringLiteral("history seed of ") + m_home.path();
    bool kept = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(dataFolder() + QStringLiteral("/history.sqlite"));
        QSqlQuery query(database);
        // The steps stop at the first failure; the CREATE TABLE has no IF NOT EXISTS, so seeding
        // fails on a history that already holds the table.
        kept = database.open()
            && query.exec(QStringLiteral("CREATE TABLE HistoryObject (id TEXT PRIMARY KEY NOT NULL, fileName TEXT "
                                         "NOT NULL, date INTEGER NOT NULL)"))
            && query.exec(QStringLiteral("PRAGMA user_version = 1"))
            && query.exec(QStringLiteral("INSERT INTO HistoryObject VALUES ('%1', '%2', %3)")
                              .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), fileName)
                              .arg(QDateTime::currentMSecsSinceEpoch()));
    }
    QSqlDatabase::removeDatabase(connection);
    return kept;
}

int AppRun::historyRecords() const
{
    const QString connection = QStringLiteral("history of ") + m_home.path();
    // Stays -1 when the database cannot be opened, has no HistoryObject table, or the count query
    // fails.
    int count = -1;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(dataFolder() + QStringLiteral("/history.sqlite"));
        QSqlQuery query(database);
        if (database.open() && query.exec(QStringLiteral("SELECT COUNT(*) FROM HistoryObject")) && query.next())
            count = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(connection);
    return count;
}

User::User(const X11Windows& windows, const AccessibilityBus& accessibility, qint64 app)
    : m_windows(windows)
    , m_accessibility(accessibility)
    , m_app(app)
{
}

std::optional<QPoint> User::waitForControl(const QString& name) const
{
    std::optional<QPoint> centre;
    // Polls for up to 20 s; the lambda stores each reading, so the centre returned is the last one
    // that was found.
    const bool found
        = QTest::qWaitFor([&] { return (centre = m_accessibility.centreOf(m_app, name)).has_value(); }, 20000);
    return found ? centre : std::nullopt;
}

bool User::click(QPoint point) const
{
    // The point is in screen coordinates, as centreOf reports them; X11Windows::click translates
    // them into the window.
    return m_windows.click(appWindowTitle, point.x(), point.y());
}

bool User::press(const QString& name) const
{
    // Where it rests: a sheet or a screen may still be sliding in.
    std::optional<QPoint> centre = waitForControl(name);
    // Readings 50 ms apart until two agree, within qWaitFor's default 5 s: a sheet reporting y
    // 900, 700, 600, 600 is clicked at 600. A control that vanishes reads as no position twice,
    // which counts as resting but still makes press fail.
    const bool resting = centre && QTest::qWaitFor([&] {
        const auto previous = centre;
        QTest::qWait(50);
        centre = m_accessibility.centreOf(m_app, name);
        return centre == previous;
    });
    return resting && centre && click(*centre);
}

bool User::type(const QString& text) const
{
    // toLatin1 turns characters outside Latin-1 into '?', which is what gets typed.
    return m_windows.type(appWindowTitle, text.toLatin1());
}

bool User::pasteIntoBothOutfitSlots() const
{
    if (!press(QStringLiteral("Outfit")))
        return false;
    // Both controls are awaited before the first click, so a missing clothes slot clicks nothing.
    const auto personalPaste = waitForControl(QStringLiteral("Paste Image as Your photo"));
    const auto clothesSlot = waitForControl(QStringLiteral("Clothes photo"));
    // The clothes slot's own paste button sits level with the personal one.
    return personalPaste && clothesSlot && click(*personalPaste) && click({ clothesSlot->x(), personalPaste->y() });
}

bool User::passOnboarding() const
{
    // At most 10 pages. Each pass waits up to 20 s for Continue or the Outfit tab and prefers
    // Continue when both show; true means Outfit showed without Continue, false a timeout or
    // Continue still showing after 10 presses.
    for (int page = 0; page < 10; ++page) {
        std::optional<QPoint> next;
        const bool answered = QTest::qWaitFor(
            [&] {
                next = m_accessibility.centreOf(m_app, QStringLiteral("Continue"));
                return next || m_accessibility.shows(m_app, QStringLiteral("Outfit"));
            },
            20000);
        if (!answered || !next)
            return answered;
        // A failed click is not reported; the same page simply shows Continue again on the next
        // pass.
        click(*next);
    }
    return false;
}
