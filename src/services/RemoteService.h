#pragma once

#include "models/RemoteConfig.h"
#include "platform/RemoteConfigSource.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// Fetches the remote configuration once per launch and decodes "app_config" on demand.
class RemoteService
{
public:
    explicit RemoteService(std::shared_ptr<RemoteConfigSource> remoteConfig);

    static std::shared_ptr<RemoteService> shared();
    // Points the shared instance at another source (tests, other configurations).
    static void setShared(std::shared_ptr<RemoteConfigSource> remoteConfig);
    // How the shared instance is made; start-up installs it.
    static void installDefault(std::function<std::shared_ptr<RemoteService>()> makeDefault);

    // Never throws; the fetch error when the fetch failed, else absent.
    QCoro::Task<std::optional<QString>> fetch();
    // Decoded anew from the activated "app_config" on every read.
    std::optional<RemoteConfig> remoteAppConfig() const;

    RemoteConfigSource& remoteConfig() const { return *m_remoteConfig; }

private:
    std::shared_ptr<RemoteConfigSource> m_remoteConfig;
};
