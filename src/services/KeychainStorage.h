#pragma once

#include "platform/ConsoleOutput.h"
#include "platform/Keychain.h"
#include "services/StoredValueCoding.h"

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// The secure store: each value's JSON bytes as the data of one keychain item under the
// service name, with the key as the account. The keychain is reached over the session bus, so
// every call runs on a thread of the store's own, one after another in the order made, and a
// read waits for its answer a bounded time: a keychain that does not answer counts as none.
class KeychainStorage
{
public:
    // How long a read waits for the keychain's answer.
    static constexpr std::chrono::milliseconds answerTimeout { 2000 };

    KeychainStorage(std::shared_ptr<Keychain> keychain, QString service);
    // Under the configured service name.
    explicit KeychainStorage(std::shared_ptr<Keychain> keychain);
    ~KeychainStorage();
    KeychainStorage(const KeychainStorage&) = delete;
    KeychainStorage& operator=(const KeychainStorage&) = delete;

    static std::shared_ptr<KeychainStorage> shared();
    static void setShared(std::shared_ptr<KeychainStorage> instance);
    // How the shared instance is made; start-up installs it.
    static void installDefault(std::function<std::shared_ptr<KeychainStorage>()> makeDefault);

    const QString& service() const { return m_service; }

    // Adds or replaces the item without waiting for it; a failure is dropped.
    template <class T> void storeValue(const T& value, const QString& key)
    {
        if (auto bytes = stored_value::encode(value))
            storeData(key, std::move(*bytes));
    }

    // Absent and silent for a missing item; a failed, unanswered or undecodable read prints
    // one line and is absent.
    template <class T> QCoro::Task<std::optional<T>> storedValue(QString key) const
    {
        // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
        auto reading = storedData(std::move(key));
        const auto bytes = co_await reading;
        if (!bytes)
            co_return std::nullopt;
        std::string error;
        auto value = stored_value::decodeOrAbsent<T>(*bytes, &error);
        if (!value)
            printLine(QString::fromStdString(error));
        co_return value;
    }

private:
    class CallQueue;

    QCoro::Task<std::optional<QByteArray>> storedData(QString key) const;
    void storeData(const QString& key, QByteArray bytes);

    std::shared_ptr<Keychain> m_keychain;
    QString m_service;
    std::shared_ptr<CallQueue> m_calls;
};
