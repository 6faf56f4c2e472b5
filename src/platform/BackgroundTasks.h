#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

using BackgroundTaskIdentifier = quint64;
inline constexpr BackgroundTaskIdentifier invalidBackgroundTask = 0;

// Background running time asked of the system. A desktop process is never suspended, so a
// task is only an identifier that is ended explicitly; its expiration handler runs when the
// system (or a test) expires the outstanding tasks. Main thread only.
class BackgroundTasks
{
public:
    static std::shared_ptr<BackgroundTasks> shared();

    BackgroundTaskIdentifier beginBackgroundTask(const QString& name, std::function<void()> expirationHandler);
    // Ending an unknown or already ended identifier does nothing.
    void endBackgroundTask(BackgroundTaskIdentifier identifier);

    // Calls the expiration handler of every task that is still running.
    void expireBackgroundTasks();

    QList<BackgroundTaskIdentifier> runningTasks() const;
    std::optional<QString> name(BackgroundTaskIdentifier identifier) const;

private:
    struct Task {
        QString name;
        std::function<void()> expirationHandler;
    };
    std::map<BackgroundTaskIdentifier, Task> m_tasks;
    BackgroundTaskIdentifier m_lastIdentifier = invalidBackgroundTask;
};
