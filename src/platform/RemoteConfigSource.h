#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// What the application needs of a remote configuration service: fetch a document of
// key -> text, activate the fetched values, read a value and report the last fetch status.
enum class RemoteConfigFetchStatus { noFetchYet, success, failure, throttled };

struct RemoteConfigSettings {
    std::chrono::milliseconds fetchTimeout { 60000 };
    std::chrono::milliseconds minimumFetchInterval { std::chrono::hours(12) };
};

class RemoteConfigSource
{
public:
    // Called exactly once per fetch; the error is absent on success.
    using FetchCompletion = std::function<void(RemoteConfigFetchStatus, std::optional<QString> error)>;

    virtual ~RemoteConfigSource() = default;

    virtual void setConfigSettings(const RemoteConfigSettings& settings) = 0;
    // In-app defaults: a JSON object of key -> text, e.g. a Qt resource.
    virtual void setDefaults(const QString& fileName) = 0;
    virtual void fetch(FetchCompletion completion) = 0;
    // Makes the fetched values the ones that are read; a no-op when nothing new was fetched.
    virtual void activate() = 0;
    // The activated value, empty text when the key was never fetched and activated.
    virtual QString activatedValue(const QString& key) const = 0;
    virtual QString defaultValue(const QString& key) const = 0;
    virtual RemoteConfigFetchStatus lastFetchStatus() const = 0;
};
