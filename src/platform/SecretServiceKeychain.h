#pragma once

#include "platform/Keychain.h"

// The keychain on the desktop: items of the Secret Service (GNOME Keyring, KWallet) through
// libsecret's synchronous calls, with the attributes "service" and "account". Items go into
// the default collection. When no Secret Service is reachable or the default collection is
// missing or locked, reads report an error and writes fail: nothing ever waits for a prompt.
class SecretServiceKeychain final : public Keychain
{
public:
    KeychainRead read(const QString& service, const QString& account) const override;
    std::optional<QString> write(const QString& service, const QString& account, const QByteArray& data) override;

    // Why the Secret Service cannot be used now; absent when it can.
    static std::optional<QString> unavailableReason();
};
