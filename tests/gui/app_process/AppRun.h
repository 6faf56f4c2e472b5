#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>

class AccessibilityBus;
class X11Windows;

inline const QByteArray appWindowTitle = "Quendra";
// Every close request ends the program within this time, whatever it was doing.
constexpr int appCloseDeadlineMs = 2000;

// A first launch of the program in a home folder of its own, against `backend`; its screens
// published on the session's accessibility bus.
class AppRun
{
public:
    explicit AppRun(const QString& backend);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    QProcessEnvironment& environment() { return m_environment; }
    QString homePath() const { return m_home.path(); }
    QProcess& process() { return m_process; }
    qint64 pid() const { return m_process.processId(); }

    // Writes what the program logs into a file instead of this test's output.
    void logTo(const QString& path) { m_logPath = path; }
    bool start();

    enum class Closing { request, destruction };
    // Asks the window to close as a window manager does, or destroys it; succeeds when the
    // program then ends by itself with status 0 in time.
    testing::AssertionResult closeEndsWithStatusZero(const X11Windows& windows, Closing how = Closing::request);

    QSettings settings() const;
    // Makes the run a returning user's who has allowed uploads.
    void asReturningUserWhoAllowedUploads();
    // The product-analytics events waiting on disk for their upload.
    nlohmann::json storedEvents() const;
    QString dataFolder() const { return m_home.filePath(QStringLiteral("data/Quendra/Quendra")); }
    // A history holding one result, kept as a run of the program keeps it.
    bool keepInHistory(const QImage& picture);
    // Results recorded in the history database; -1 when it cannot be read.
    int historyRecords() const;

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QProcess m_process;
    QString m_logPath;
};

// A user of the running program: finds controls as a screen reader does, clicks them where
// they are drawn and types on the keyboard.
class User
{
public:
    User(const X11Windows& windows, const AccessibilityBus& accessibility, qint64 app);

    std::optional<QPoint> waitForControl(const QString& name) const;
    bool shows(const QString& name) const { return waitForControl(name).has_value(); }
    bool click(QPoint point) const;
    bool press(const QString& name) const;
    bool type(const QString& text) const;
    // Opens Outfit and pastes the clipboard's picture into both of its photo slots.
    bool pasteIntoBothOutfitSlots() const;
    // Continues through the onboarding pages until the main frame's tabs show.
    bool passOnboarding() const;

private:
    const X11Windows& m_windows;
    const AccessibilityBus& m_accessibility;
    qint64 m_app;
};
