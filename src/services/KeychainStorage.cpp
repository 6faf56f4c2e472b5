#include "services/KeychainStorage.h"

#include "models/AppConfig.h"
#include "platform/ConsoleOutput.h"
#include "platform/SecretServiceKeychain.h"

KeychainStorage::KeychainStorage(std::shared_ptr<Keychain> keychain, QString service)
    : m_keychain(std::move(keychain))
    , m_service(std::move(service))
{
}

KeychainStorage& KeychainStorage::shared()
{
    static KeychainStorage instance(
        std::make_shared<SecretServiceKeychain>(), AppConfig::shared().string("keychainService"));
    return instance;
}

void KeychainStorage::setKeychain(std::shared_ptr<Keychain> keychain)
{
    m_keychain = std::move(keychain);
}

std::optional<QByteArray> KeychainStorage::storedData(const QString& key) const
{
    auto read = m_keychain->read(m_service, key);
    if (read.error)
        printLine(*read.error);
    return std::move(read.data);
}
