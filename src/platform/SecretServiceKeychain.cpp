/*
 * Implements the keychain on libsecret's synchronous calls. Every read, write and availability
 * check first connects to the Secret Service and stops with a message unless the default
 * collection exists and is unlocked. An item is addressed by its "service" and "account"
 * attributes under one schema: a read searches and loads the first match's secret, and a write
 * stores into the default collection. Small deleters wrap the GLib objects in unique_ptr so that
 * each early return releases them. takeMessage turns a GError into text and frees it.
 */
#include "platform/SecretServiceKeychain.h"

// glib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <memory>

namespace
{

// The entry with a null name ends the attribute list. The schema is static, so the pointer handed
// to libsecret stays valid for the whole process.
const SecretSchema* itemSchema()
{
    // Items match by their attributes alone, whichever schema wrote them.
    static const SecretSchema schema = {
        .name = "app.quendra.GenericPassword",
        .flags = SECRET_SCHEMA_DONT_MATCH_NAME,
        .attributes = { { "service", SECRET_SCHEMA_ATTRIBUTE_STRING }, { "account", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING } },
        .reserved = 0,
        .reserved1 = nullptr,
        .reserved2 = nullptr,
        .reserved3 = nullptr,
        .reserved4 = nullptr,
        .reserved5 = nullptr,
        .reserved6 = nullptr,
        .reserved7 = nullptr,
    };
    return &schema;
}

template <class T> struct GObjectDeleter {
    void operator()(T* object) const { g_object_unref(object); }
};
template <class T> using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

struct HashTableDeleter {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct ItemListDeleter {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
struct SecretValueDeleter {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};

// Takes ownership of the error: the message is copied, then the GError is freed, so the caller's
// pointer must not be used afterwards. A null error gives the fallback text instead.
QString takeMessage(GError* error, const char* fallback)
{
    if (!error)
        return QString::fromUtf8(fallback);
    auto message = QString::fromUtf8(error->message);
    g_error_free(error);
    return message;
}

// Builds the attribute table that identifies one item: the service and account pair, each as UTF-8
// text.
std::unique_ptr<GHashTable, HashTableDeleter> itemAttributes(const QString& service, const QString& account)
{
    const auto serviceText = service.toUtf8();
    const auto accountText = account.toUtf8();
    return std::unique_ptr<GHashTable, HashTableDeleter>(secret_attributes_build(
        itemSchema(), "service", serviceText.constData(), "account", accountText.constData(), nullptr));
}

// Holds either a usable service or the text explaining why there is none.
struct Connection {
    GObjectPtr<SecretService> service;
    QString error;
};

// The Secret Service, but only when its default collection exists and is unlocked, so
// that no call below can start an unlock prompt.
Connection connect()
{
    // The error stays null when the service is obtained, so the same variable can be passed again
    // to the collection lookup.
    GError* error = nullptr;
    GObjectPtr<SecretService> service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error));
    if (!service)
        return { nullptr, takeMessage(error, "The Secret Service is not reachable") };
    GObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
        service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
    if (!collection)
        return { nullptr, takeMessage(error, "The Secret Service has no default keyring") };
    if (secret_collection_get_locked(collection.get()))
        return { nullptr, QStringLiteral("The default keyring is locked") };
    return { std::move(service), {} };
}

} // namespace

KeychainRead SecretServiceKeychain::read(const QString& service, const QString& account) const
{
    const auto connection = connect();
    if (!connection.service)
        return { std::nullopt, connection.error };
    GError* error = nullptr;
    const auto attributes = itemAttributes(service, account);
    // Without SECRET_SEARCH_UNLOCK: items of locked collections stay out of reach, no prompt.
    const std::unique_ptr<GList, ItemListDeleter> items(secret_service_search_sync(
        connection.service.get(), itemSchema(), attributes.get(), SECRET_SEARCH_LOAD_SECRETS, nullptr, &error));
    // A search failure is reported with libsecret's own message.
    if (error)
        return { std::nullopt, takeMessage(error, "") };
    // A null list without an error means that no item matched, which is returned as an empty
    // result with no error.
    if (!items)
        return {};
    // Only the first matching item is read. Its secret was loaded by the search, so it is taken
    // straight from the item; null means that it could not be loaded.
    const std::unique_ptr<SecretValue, SecretValueDeleter> secret(
        secret_item_get_secret(static_cast<SecretItem*>(items->data)));
    if (!secret)
        return { std::nullopt, QStringLiteral("The keychain item has no readable data") };
    gsize length = 0;
    const auto* bytes = secret_value_get(secret.get(), &length);
    // The bytes are copied into the QByteArray before the SecretValue is released at the end of
    // the scope.
    return { QByteArray(bytes, static_cast<qsizetype>(length)), std::nullopt };
}

std::optional<QString> SecretServiceKeychain::write(
    const QString& service, const QString& account, const QByteArray& data)
{
    const auto connection = connect();
    if (!connection.service)
        return connection.error;
    const auto attributes = itemAttributes(service, account);
    const std::unique_ptr<SecretValue, SecretValueDeleter> value(
        secret_value_new(data.constData(), data.size(), "text/plain"));
    // The label is shown in keyring tools and takes no part in matching. For example, service
    // "mail" and account "ana" give "mail ana".
    const auto label = (service + QLatin1Char(' ') + account).toUtf8();
    GError* error = nullptr;
    // Storing with the same attributes in the same collection replaces the item's data.
    if (!secret_service_store_sync(connection.service.get(), itemSchema(), attributes.get(), SECRET_COLLECTION_DEFAULT,
            label.constData(), value.get(), nullptr, &error))
        return takeMessage(error, "The keychain item could not be written");
    return std::nullopt;
}

// Makes a full connection attempt only to report why it failed. Nothing is kept between calls, so
// each call probes the service again.
std::optional<QString> SecretServiceKeychain::unavailableReason()
{
    auto connection = connect();
    if (connection.service)
        return std::nullopt;
    return connection.error;
}
