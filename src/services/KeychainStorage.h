#pragma once

#include "platform/ConsoleOutput.h"
#include "platform/Keychain.h"
#include "services/StoredValueCoding.h"

#include <QString>

#include <memory>
#include <optional>

// The secure store: each value's JSON bytes as the data of one keychain item under the
// service name, with the key as the account.
class KeychainStorage
{
public:
    KeychainStorage(std::shared_ptr<Keychain> keychain, QString service);

    // On the system's Secret Service, under the configured service name.
    static KeychainStorage& shared();
    // Points the store at another keychain (tests).
    void setKeychain(std::shared_ptr<Keychain> keychain);

    const QString& service() const { return m_service; }

    // Adds or replaces the item; a failure is dropped.
    template <class T> void storeValue(const T& value, const QString& key)
    {
        if (const auto bytes = stored_value::encode(value))
            m_keychain->write(m_service, key, *bytes);
    }

    // Absent and silent for a missing item; a failed read or decode prints one line.
    template <class T> std::optional<T> storedValue(const QString& key) const
    {
        const auto bytes = storedData(key);
        if (!bytes)
            return std::nullopt;
        std::string error;
        auto value = stored_value::decodeOrAbsent<T>(*bytes, &error);
        if (!value)
            printLine(QString::fromStdString(error));
        return value;
    }

private:
    std::optional<QByteArray> storedData(const QString& key) const;

    std::shared_ptr<Keychain> m_keychain;
    QString m_service;
};
