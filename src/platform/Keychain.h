#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One read of a keychain item: its data, or neither data nor error when there is no item.
struct KeychainRead {
    std::optional<QByteArray> data;
    std::optional<QString> error;
};

// Generic-password items, each found by a service name and an account.
class Keychain
{
public:
    virtual ~Keychain() = default;

    virtual KeychainRead read(const QString& service, const QString& account) const = 0;
    // Adds the item or replaces its data; the error's description on failure.
    virtual std::optional<QString> write(const QString& service, const QString& account, const QByteArray& data) = 0;
};
