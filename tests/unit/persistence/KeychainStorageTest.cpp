#include "services/KeychainStorage.h"
#include "platform/Keychain.h"
#include "support/doubles/InMemoryKeychain.h"

#include <gtest/gtest.h>

namespace
{

const QString service = QStringLiteral("app.quendra.tests");

TEST(KeychainStorage, ValuesAreStoredAsJsonUnderServiceAndAccountAndReplaced)
{
    const auto keychain = std::make_shared<InMemoryKeychain>();
    KeychainStorage storage(keychain, service);
    storage.storeValue(3, QStringLiteral("generationCount"));
    storage.storeValue(4, QStringLiteral("generationCount"));
    storage.storeValue(true, QStringLiteral("ratePresented"));

    EXPECT_EQ(keychain->read(service, QStringLiteral("generationCount")).data, QByteArray("4"));
    EXPECT_EQ(keychain->read(service, QStringLiteral("ratePresented")).data, QByteArray("true"));
    EXPECT_FALSE(keychain->read(QStringLiteral("other"), QStringLiteral("ratePresented")).data);

    testing::internal::CaptureStdout();
    EXPECT_EQ(storage.storedValue<int>(QStringLiteral("generationCount")), 4);
    EXPECT_EQ(storage.storedValue<bool>(QStringLiteral("ratePresented")), true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(KeychainStorage, MissingItemIsAbsentAndSilent)
{
    KeychainStorage storage(std::make_shared<InMemoryKeychain>(), service);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(storage.storedValue<bool>(QStringLiteral("ratePresented")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(KeychainStorage, FailedReadOrDecodePrintsOneLineAndIsAbsent)
{
    const auto keychain = std::make_shared<InMemoryKeychain>();
    KeychainStorage storage(keychain, service);
    keychain->write(service, QStringLiteral("ratePresented"), "5");
    keychain->write(service, QStringLiteral("generationCount"), "not json");

    const auto printedLines = [](auto read) {
        testing::internal::CaptureStdout();
        const bool present = read().has_value();
        const auto output = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(present);
        EXPECT_GT(output.size(), 1u);
        return std::count(output.begin(), output.end(), '\n');
    };
    EXPECT_EQ(printedLines([&] { return storage.storedValue<bool>(QStringLiteral("ratePresented")); }), 1);
    EXPECT_EQ(printedLines([&] { return storage.storedValue<int>(QStringLiteral("generationCount")); }), 1);

    keychain->failReadsWith(QStringLiteral("The keyring is locked"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(storage.storedValue<int>(QStringLiteral("generationCount")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "The keyring is locked\n");
}

} // namespace
