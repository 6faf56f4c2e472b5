/*
 * Checks the Secret Service keychain through KeychainStorage against the session's secret service,
 * then reads the stored items straight through libsecret to count them and see their text. Each
 * fixture uses a service name with a fresh UUID, and TearDown clears every item under it, so runs
 * never see each other's items. A death test runs the unreachable case in a child process whose
 * session bus address names no socket.
 */
#include "platform/SecretServiceKeychain.h"
#include "services/KeychainStorage.h"

#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace
{

// SECRET_SCHEMA_DONT_MATCH_NAME lets this schema find items by their service and account
// attributes whatever schema name they were stored under.
const SecretSchema* anySchema()
{
    // Static, so the returned pointer stays valid after the function returns.
    static const SecretSchema schema = {
        .name = "app.quendra.tests.Any",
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

// Runs against the Secret Service of the session; scripts/test provides a throw-away one
// and sets QUENDRA_REQUIRE_SECRET_SERVICE so that these tests cannot skip there.
class SecretServiceKeychainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto reason = SecretServiceKeychain::unavailableReason()) {
            if (qEnvironmentVariableIsSet("QUENDRA_REQUIRE_SECRET_SERVICE"))
                FAIL() << "No Secret Service reachable: " << reason->toStdString();
            GTEST_SKIP() << "No Secret Service reachable: " << reason->toStdString();
        }
    }
    void TearDown() override
    {
        // Only the service attribute is given, so items of every account under this fixture's name
        // are removed.
        secret_password_clear_sync(anySchema(), nullptr, nullptr, "service", serviceText.constData(), nullptr);
    }

    int itemCount(const char* account) const
    {
        // SECRET_SEARCH_ALL returns every match, not only the first, so a duplicate item for one
        // key would raise the count.
        GList* items = secret_password_search_sync(anySchema(), SECRET_SEARCH_ALL, nullptr, nullptr, "service",
            serviceText.constData(), "account", account, nullptr);
        const auto count = static_cast<int>(g_list_length(items));
        g_list_free_full(items, g_object_unref);
        return count;
    }

    QByteArray storedSecret(const char* account) const
    {
        gchar* secret = secret_password_lookup_sync(
            anySchema(), nullptr, nullptr, "service", serviceText.constData(), "account", account, nullptr);
        // A missing item gives a null pointer, which QByteArray turns into an empty array.
        QByteArray bytes(secret);
        secret_password_free(secret);
        return bytes;
    }

    const QString service = QStringLiteral("app.quendra.tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray serviceText = service.toUtf8();
    // Declared after service and serviceText, and members are built in declaration order, so the
    // storage gets the name already made.
    KeychainStorage storage { std::make_shared<SecretServiceKeychain>(), service };
};

TEST_F(SecretServiceKeychainTest, WritesReadsBackAndReplacesOneItemPerKey)
{
    storage.storeValue(3, QStringLiteral("generationCount"));
    // The second write to the same key must replace the item, leaving one item that holds 4.
    storage.storeValue(4, QStringLiteral("generationCount"));
    storage.storeValue(true, QStringLiteral("ratePresented"));

    // Reads through the store come after its writes.
    testing::internal::CaptureStdout();
    EXPECT_EQ(QCoro::waitFor(storage.storedValue<int>(QStringLiteral("generationCount"))), 4);
    EXPECT_EQ(QCoro::waitFor(storage.storedValue<bool>(QStringLiteral("ratePresented"))), true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_EQ(itemCount("generationCount"), 1);
    // Values are kept as their text: 4 and true.
    EXPECT_EQ(storedSecret("generationCount"), "4");
    EXPECT_EQ(storedSecret("ratePresented"), "true");
}

TEST_F(SecretServiceKeychainTest, MissingItemIsSilentAndWrongTypePrintsOneLine)
{
    storage.storeValue(5, QStringLiteral("ratePresented"));

    testing::internal::CaptureStdout();
    EXPECT_FALSE(QCoro::waitFor(storage.storedValue<bool>(QStringLiteral("missing"))));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    // The 5 stored under this key cannot be read as a bool: one line is printed and nothing is
    // returned, and the int read below shows the item is kept.
    EXPECT_FALSE(QCoro::waitFor(storage.storedValue<bool>(QStringLiteral("ratePresented"))));
    const auto printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_EQ(QCoro::waitFor(storage.storedValue<int>(QStringLiteral("ratePresented"))), 5);
}

// In a child process whose session bus does not exist, so that no connection is cached.
TEST(SecretServiceKeychainUnreachable, ReadsAreAbsentAfterOneLineAndWritesAreDropped)
{
    // The threadsafe style starts the child as a fresh run of the test binary, so nothing the
    // parent already connected is carried into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 0 only when the read gives nothing and exactly one non-empty line was printed; the
    // captured text is copied to stderr so it can be seen.
    EXPECT_EXIT(
        {
            QTemporaryDir folder;
            qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + folder.filePath("no-bus")).toUtf8());
            KeychainStorage storage(std::make_shared<SecretServiceKeychain>(), QStringLiteral("app.quendra.tests"));
            storage.storeValue(1, QStringLiteral("generationCount"));
            testing::internal::CaptureStdout();
            const auto value = QCoro::waitFor(storage.storedValue<int>(QStringLiteral("generationCount")));
            const auto printed = testing::internal::GetCapturedStdout();
            const bool oneLine = std::count(printed.begin(), printed.end(), '\n') == 1 && printed.size() > 1;
            std::fprintf(stderr, "%s", printed.c_str());
            std::exit(!value && oneLine ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
