/*
 * Wraps a remote configuration source behind a process-wide shared instance, set up with a
 * 5-second fetch timeout, no minimum interval between fetches and defaults from a resource file.
 * fetch() turns the source's callback into an awaitable result through a QPromise. The callback
 * prints the outcome and activates the fetched values before resolving. remoteAppConfig() parses
 * the activated "app_config" text as JSON anew on each call.
 */
#include "services/RemoteService.h"

#include "models/SharedSlot.h"
#include "platform/ConsoleOutput.h"

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <chrono>

namespace
{

using namespace std::chrono_literals;

SharedSlot<RemoteService>& sharedSlot()
{
    // Its network access must end before the application object does.
    static SharedSlot<RemoteService> slot(SlotLifetime::application);
    return slot;
}

// Maps each fetch status to a console line; a failure also prints its error, or a fallback text
// when none was given, and a value outside the listed enumerators falls through to "Unknown
// error".
void printStatus(RemoteConfigFetchStatus status, const std::optional<QString>& error)
{
    switch (status) {
    case RemoteConfigFetchStatus::noFetchYet:
        printLine(QStringLiteral("Config fetch timeout"));
        return;
    case RemoteConfigFetchStatus::success:
        printLine(QStringLiteral("Config fetched"));
        return;
    case RemoteConfigFetchStatus::failure:
        printLine(QStringLiteral("Config not fetched"));
        printLine(QStringLiteral("Error: ") + error.value_or(QStringLiteral("No error available.")));
        return;
    case RemoteConfigFetchStatus::throttled:
        printLine(QStringLiteral("Config fetch throttled"));
        return;
    }
    printLine(QStringLiteral("Unknown error"));
}

} // namespace

RemoteService::RemoteService(std::shared_ptr<RemoteConfigSource> remoteConfig)
    : m_remoteConfig(std::move(remoteConfig))
{
    // A zero minimum interval asks the source for no waiting time between fetches.
    m_remoteConfig->setConfigSettings({ .fetchTimeout = 5s, .minimumFetchInterval = 0s });
    m_remoteConfig->setDefaults(QStringLiteral(":/RemoteConfigDefaults.json"));
}

std::shared_ptr<RemoteService> RemoteService::shared()
{
    return sharedSlot().get();
}

void RemoteService::setShared(std::shared_ptr<RemoteConfigSource> remoteConfig)
{
    sharedSlot().set(std::make_shared<RemoteService>(std::move(remoteConfig)));
}

void RemoteService::installDefault(std::function<std::shared_ptr<RemoteService>()> makeDefault)
{
    sharedSlot().installDefault(std::move(makeDefault));
}

QCoro::Task<std::optional<QString>> RemoteService::fetch()
{
    // The source owns no coroutine machinery; its completion may come on any thread.
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    auto future = promise->future();
    // The promise is started before the source can reach it, so the future already counts as
    // running when the callback finishes it, possibly from another thread.
    promise->start();
    auto source = m_remoteConfig;
    // The callback holds the promise and the source by shared pointer, so both stay alive even if
    // it runs after this coroutine frame is gone. Activation comes before the result is added, so
    // code resuming after the await sees the activated values.
    source->fetch([promise, source](RemoteConfigFetchStatus status, std::optional<QString> error) {
        printStatus(status, error);
        source->activate();
        promise->addResult(error);
        promise->finish();
    });
    const auto error = co_await future;
    co_return error;
}

std::optional<RemoteConfig> RemoteService::remoteAppConfig() const
{
    const auto text = m_remoteConfig->activatedValue(QStringLiteral("app_config")).toUtf8();
    // Text that is not valid JSON, or JSON that does not convert to RemoteConfig, throws here and
    // becomes an absent value with a console line.
    try {
        return nlohmann::json::parse(text.constData(), text.constData() + text.size()).get<RemoteConfig>();
    } catch (const std::exception& error) {
        printLine(QStringLiteral("Decode failed for type: RemoteConfig from json key: app_config. ")
            + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}
