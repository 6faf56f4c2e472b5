#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

using BackgroundTaskIdentifier = quint64;
inline constexpr BackgroundTaskIdentifier invalidBackgroundTask = 0;

// Background running time asked of the system. A desktop process is never suspended, so a
// task is only an identifier that is ended explicitly. The time runs out when the application
// ends: as its event loop quits, the expiration handler of every task still running is called,
// while the objects that asked are still there. Main thread only.
class BackgroundTasks
{
public:
    // Expires with the application that exists at construction, if any.
    BackgroundTasks();
    ~BackgroundTasks();
    BackgroundTasks(const BackgroundTasks&) = delete;
    BackgroundTasks& operator=(const BackgroundTasks&) = delete;

    static std::shared_ptr<BackgroundTasks> shared();

    BackgroundTaskIdentifier beginBackgroundTask(const QString& name, std::function<void()> expirationHandler);
    // Ending an unknown or already ended identifier does nothing.
    void endBackgroundTask(BackgroundTaskIdentifier identifier);

    QList<BackgroundTaskIdentifier> runningTasks() const;
    std::optional<QString> name(BackgroundTaskIdentifier identifier) const;

private:
    // Calls the expiration handler of every task that is still running.
    void expireRunningTasks();

    struct Task {
        QString name;
        std::function<void()> expirationHandler;
    };
    std::map<BackgroundTaskIdentifier, Task> m_tasks;
    BackgroundTaskIdentifier m_lastIdentifier = invalidBackgroundTask;
    QMetaObject::Connection m_expiryOnQuit;
};
