/*
 * Keeps a registry of named background tasks keyed by increasing identifiers, with one shared
 * instance made on first use. beginBackgroundTask stores a name and an expiration handler and
 * returns a new identifier, and endBackgroundTask drops that entry. When the application that
 * existed at construction emits aboutToQuit, each task still in the map has its handler called;
 * ending a task stays the caller's job.
 */
#include "platform/BackgroundTasks.h"

#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"

#include <QCoreApplication>

namespace
{
SharedSlot<BackgroundTasks>& sharedSlot()
{
    static SharedSlot<BackgroundTasks> slot([] { return std::make_shared<BackgroundTasks>(); });
    return slot;
}

} // namespace

BackgroundTasks::BackgroundTasks()
{
    // A desktop application is not suspended but ended; work that asked for more time is told
    // before its process goes.
    if (auto* application = QCoreApplication::instance())
        m_expiryOnQuit = QObject::connect(
            application, &QCoreApplication::aboutToQuit, application, [this] { expireRunningTasks(); });
}

BackgroundTasks::~BackgroundTasks()
{
    // Without this, the quit lambda would still call expireRunningTasks on a destroyed this.
    QObject::disconnect(m_expiryOnQuit);
}

std::shared_ptr<BackgroundTasks> BackgroundTasks::shared()
{
    return sharedSlot().get();
}

BackgroundTaskIdentifier BackgroundTasks::beginBackgroundTask(
    const QString& name, std::function<void()> expirationHandler)
{
    // Pre-incrementing from invalidBackgroundTask (0) makes the first identifier 1, so 0 is never
    // handed out.
    const auto identifier = ++m_lastIdentifier;
    m_tasks.emplace(identifier, Task { name, std::move(expirationHandler) });
    qCDebug(lcBackgroundTasks) << "begin" << identifier << name;
    return identifier;
}

void BackgroundTasks::endBackgroundTask(BackgroundTaskIdentifier identifier)
{
    if (m_tasks.erase(identifier) > 0)
        qCDebug(lcBackgroundTasks) << "end" << identifier;
}

void BackgroundTasks::expireRunningTasks()
{
    // Handlers end their tasks, so walk a snapshot of the identifiers.
    for (const auto identifier : runningTasks()) {
        // A handler called earlier in this loop may already have ended this task, and the lookup
        // then skips it.
        const auto it = m_tasks.find(identifier);
        if (it == m_tasks.end())
            continue;
        qCDebug(lcBackgroundTasks) << "expire" << identifier << it->second.name;
        // The handler is copied before the call because it may end its own task, which erases the
        // map entry holding the original.
        const auto handler = it->second.expirationHandler;
        if (handler)
            handler();
    }
}

QList<BackgroundTaskIdentifier> BackgroundTasks::runningTasks() const
{
    QList<BackgroundTaskIdentifier> identifiers;
    for (const auto& entry : m_tasks)
        identifiers.append(entry.first);
    return identifiers;
}

std::optional<QString> BackgroundTasks::name(BackgroundTaskIdentifier identifier) const
{
    const auto it = m_tasks.find(identifier);
    if (it == m_tasks.end())
        return std::nullopt;
    return it->second.name;
}
