#pragma once

#include "platform/UserDefaults.h"
#include "services/DataFolder.h"
#include "services/StoredValueCoding.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

enum class StorageKey {
    isOnboardingViewed,
    isRateRequestedAfterGen,
    rateRequestCount,
    pushToken,
    homeContent,
    isUserConfirmUploading
};

QString rawValue(StorageKey key);

// The settings store: each value's JSON bytes as a data object of the user defaults, under
// the key's raw value. Failures are silent: a value that cannot be read is absent. It also
// prepares and tidies the data folder's documents folder.
class Storage
{
public:
    // Creates the "output" folder in the data folder's documents folder.
    Storage(std::shared_ptr<UserDefaults> userDefaults, DataFolder dataFolder);

    // Made as start-up installed (installServices) unless replaced (tests).
    static std::shared_ptr<Storage> shared();
    static void setShared(std::shared_ptr<Storage> instance);
    static void installDefault(std::function<std::shared_ptr<Storage>()> makeDefault);

    // Stores and writes to disk at once.
    template <class T> void storeValue(const T& value, StorageKey key)
    {
        storeData(stored_value::encode(value), rawValue(key), true);
    }
    // A name outside StorageKey ("gender"): stored the same way, without the immediate write
    // to disk.
    template <class T> void storeValue(const T& value, const QString& key)
    {
        storeData(stored_value::encode(value), key, false);
    }

    template <class T> std::optional<T> storedValue(StorageKey key) const { return storedValue<T>(rawValue(key)); }
    // Absent when the key is missing, holds no data object, or holds JSON of another type.
    template <class T> std::optional<T> storedValue(const QString& key) const
    {
        const auto bytes = storedData(key);
        if (!bytes)
            return std::nullopt;
        return stored_value::decodeOrAbsent<T>(*bytes);
    }

    // The plain Boolean "skan_attribution_disabled"; false unless set from outside.
    bool skanAttributionDisabled() const;

    void createOutputFolder();
    // Removes <documents>/<named>.jpg; a missing file is no failure and nothing is reported.
    void deleteImage(const QString& named);

private:
    void storeData(const std::optional<QByteArray>& bytes, const QString& key, bool synchronize);
    std::optional<QByteArray> storedData(const QString& key) const;

    std::shared_ptr<UserDefaults> m_userDefaults;
    DataFolder m_dataFolder;
};
