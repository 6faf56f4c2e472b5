/*
 * Tests Storage, which keeps values in a UserDefaults object as the bytes of their JSON encoding
 * and returns a value only when those bytes decode to exactly the requested type. It also manages
 * folders and files under a DataFolder's documents path. Most tests use InMemoryUserDefaults so
 * that stored objects and synchronise calls can be inspected. One test uses SettingsUserDefaults
 * over an INI file, to check that values survive a new store and hand edits. Wrong types, broken
 * JSON and objects that are not byte arrays read as absent rather than being converted, while
 * skanAttributionDisabled reads its key as a plain value.
 */
#include "services/Storage.h"
#include "models/Catalogue.h"
#include "models/StyleOptions.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "support/doubles/InMemoryUserDefaults.h"

#include <string>
#include <variant>

namespace
{

// Each test gets a fresh temporary folder, a DataFolder rooted in it and empty in-memory defaults.
class StorageTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString documentsPath(const QString& name) const { return dataFolder.documents() + QLatin1Char('/') + name; }

    QTemporaryDir folder;
    // Declared after folder because members are initialised in declaration order and this one
    // reads folder.path().
    const DataFolder dataFolder { folder.path() };
    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
};

TEST_F(StorageTest, ValuesAreStoredAsTheirJsonTextAndReadBack)
{
    Storage storage(defaults, dataFolder);
    storage.storeValue(true, StorageKey::isOnboardingViewed);
    storage.storeValue(5, StorageKey::rateRequestCount);
    // The text holds a quote and a non-ASCII letter; it is expected back with the quote escaped
    // and the letter as UTF-8.
    storage.storeValue(QStringLiteral("0a1b\"ç"), StorageKey::pushToken);
    storage.storeValue(HomeContent {}, StorageKey::homeContent);
    // An optional holding a value is stored as the plain JSON of that value, under a name that is
    // not a StorageKey.
    storage.storeValue(std::optional<Gender>(Gender::cat), QStringLiteral("gender"));

    const std::pair<QString, QByteArray> expected[] = {
        { QStringLiteral("isOnboardingViewed"), "true" },
        { QStringLiteral("rateRequestCount"), "5" },
        { QStringLiteral("pushToken"), "\"0a1b\\\"\xc3\xa7\"" },
        { QStringLiteral("homeContent"), "{\"ai_tools\":[],\"slider\":[],\"styles\":[]}" },
        { QStringLiteral("gender"), "\"cat\"" },
    };
    for (const auto& [key, bytes] : expected) {
        const auto object = defaults->object(key);
        // Each value must be kept as a QByteArray, never as a native number or Boolean.
        EXPECT_EQ(object.typeId(), QMetaType::QByteArray) << key.toStdString();
        EXPECT_EQ(object.toByteArray(), bytes) << key.toStdString();
    }

    EXPECT_EQ(storage.storedValue<bool>(StorageKey::isOnboardingViewed), true);
    EXPECT_EQ(storage.storedValue<int>(StorageKey::rateRequestCount), 5);
    EXPECT_EQ(storage.storedValue<QString>(StorageKey::pushToken), QStringLiteral("0a1b\"ç"));
    EXPECT_EQ(storage.storedValue<Gender>(QStringLiteral("gender")), Gender::cat);
    // A key that was never written reads as absent.
    EXPECT_FALSE(storage.storedValue<bool>(StorageKey::isUserConfirmUploading));
}

TEST_F(StorageTest, CatalogueAndAbsentCharacterRoundTrip)
{
    Storage storage(defaults, dataFolder);
    const auto catalogue
        = nlohmann::json::parse(readFixture(QStringLiteral("catalogue/home_content.json"))).get<HomeContent>();
    storage.storeValue(catalogue, StorageKey::homeContent);
    const auto stored = storage.storedValue<HomeContent>(StorageKey::homeContent);
    ASSERT_TRUE(stored);
    // The catalogues are compared through their JSON encodings.
    EXPECT_EQ(nlohmann::json(*stored), nlohmann::json(catalogue));

    // An empty optional is stored as JSON null, which reads back as absent.
    storage.storeValue(std::optional<Gender>(), QStringLiteral("gender"));
    EXPECT_EQ(defaults->object(QStringLiteral("gender")).toByteArray(), "null");
    EXPECT_FALSE(storage.storedValue<Gender>(QStringLiteral("gender")));
    // A string that names no Gender case fails to decode and reads as absent.
    defaults->setObject(QByteArray("\"robot\""), QStringLiteral("gender"));
    EXPECT_FALSE(storage.storedValue<Gender>(QStringLiteral("gender")));
}

TEST_F(StorageTest, KeyedWritesSynchroniseAndNamedWritesDoNot)
{
    Storage storage(defaults, dataFolder);
    storage.storeValue(QStringLiteral("female"), QStringLiteral("gender"));
    // The plain-name write has not synchronised; the StorageKey write that follows raises the
    // count from 0 to 1.
    EXPECT_EQ(defaults->synchronizeCount(), 0);
    storage.storeValue(1, StorageKey::rateRequestCount);
    EXPECT_EQ(defaults->synchronizeCount(), 1);
    EXPECT_EQ(storage.storedValue<QString>(QStringLiteral("gender")), QStringLiteral("female"));
}

TEST_F(StorageTest, WrongTypesAndForeignObjectsReadAsAbsent)
{
    // One object placed under "key" and the type to read it as; every case must read absent.
    struct Case {
        const char* name;
        QVariant stored;
        std::variant<bool, int, QString, double> readAs;
    };
    // 4294967296 is 2^32, beyond a 32-bit int; "true false" holds two values; empty bytes don't
    // parse; the plain QVariants are rejected even where their text would decode.
    const Case cases[] = {
        { "integer as Boolean", QByteArray("5"), false },
        { "Boolean as integer", QByteArray("true"), 0 },
        { "Boolean as text", QByteArray("true"), QString() },
        { "text as integer", QByteArray("\"5\""), 0 },
        { "fraction as integer", QByteArray("5.5"), 0 },
        { "integer beyond int", QByteArray("4294967296"), 0 },
        { "negative beyond int", QByteArray("-4294967296"), 0 },
        { "Boolean as number", QByteArray("true"), 0.0 },
        { "null as text", QByteArray("null"), QString() },
        { "corrupt JSON", QByteArray("{\"slider\":"), QString() },
        { "trailing garbage", QByteArray("true false"), false },
        { "empty data", QByteArray(), false },
        { "plain Boolean", QVariant(true), false },
        { "plain text", QVariant(QStringLiteral("true")), QString() },
        { "plain integer", QVariant(5), 0 },
    };
    Storage storage(defaults, dataFolder);
    for (const auto& testCase : cases) {
        defaults->setObject(testCase.stored, QStringLiteral("key"));
        // std::visit picks the read type from the variant's active alternative, so one loop covers
        // all four types.
        const bool present = std::visit(
            [&](const auto& type) {
                using T = std::decay_t<decltype(type)>;
                return storage.storedValue<T>(QStringLiteral("key")).has_value();
            },
            testCase.readAs);
        EXPECT_FALSE(present) << testCase.name;
    }
}

TEST_F(StorageTest, AttributionSwitchIsAPlainBooleanFalseWhenUnset)
{
    Storage storage(defaults, dataFolder);
    // Unset reads false. A stored Boolean counts as itself, the text "true" or "1" as true,
    // "false" or "no" as false, and a byte array holding "true" as false.
    EXPECT_FALSE(storage.skanAttributionDisabled());
    const std::pair<QVariant, bool> cases[] = {
        { QVariant(true), true },
        { QVariant(false), false },
        { QVariant(QStringLiteral("true")), true },
        { QVariant(QStringLiteral("1")), true },
        { QVariant(QStringLiteral("false")), false },
        { QVariant(QStringLiteral("no")), false },
        { QVariant(QByteArray("true")), false },
    };
    for (const auto& [stored, disabled] : cases) {
        defaults->setObject(stored, QStringLiteral("skan_attribution_disabled"));
        EXPECT_EQ(storage.skanAttributionDisabled(), disabled) << stored.toString().toStdString();
    }
}

TEST_F(StorageTest, SettingsFileKeepsValuesAcrossLaunchesAndSurvivesHandEdits)
{
    // The block ends the first store before the file is edited and reopened.
    const auto path = folder.filePath(QStringLiteral("settings.ini"));
    {
        Storage storage(std::make_shared<SettingsUserDefaults>(path), dataFolder);
        storage.storeValue(7, StorageKey::rateRequestCount);
        // Already on disk, before this store goes away.
        EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("rateRequestCount")).toByteArray(), "7");
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The appended lines are a byte array value left unclosed, a plain-text value for a JSON key,
    // an unreadable variant, a plain switch, a broken section header and a line with no key.
    file.write("isOnboardingViewed=@ByteArray(tru\n"
               "isUserConfirmUploading=true\n"
               "pushToken=@Variant(\\0\\0\\0\\x7f\\0garbage)\n"
               "skan_attribution_disabled=true\n"
               "[broken section\n"
               "==\n");
    file.close();

    Storage storage(std::make_shared<SettingsUserDefaults>(path), dataFolder);
    // The earlier value survives the damage after it, each damaged JSON key reads absent, and the
    // plain switch still reads true.
    EXPECT_EQ(storage.storedValue<int>(StorageKey::rateRequestCount), 7);
    EXPECT_FALSE(storage.storedValue<bool>(StorageKey::isOnboardingViewed));
    EXPECT_FALSE(storage.storedValue<bool>(StorageKey::isUserConfirmUploading));
    EXPECT_FALSE(storage.storedValue<QString>(StorageKey::pushToken));
    EXPECT_TRUE(storage.skanAttributionDisabled());
}

TEST_F(StorageTest, OutputFolderIsCreatedOnceAndFailuresPrintOneLine)
{
    testing::internal::CaptureStdout();
    Storage storage(defaults, dataFolder);
    // In a fresh data folder the output folder is created silently.
    storage.createOutputFolder();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(QFileInfo(documentsPath(QStringLiteral("output"))).isDir());

    QTemporaryDir blocked;
    // A plain file named Documents stands where the folder must go, so creation fails and exactly
    // one non-empty line is printed.
    QFile(blocked.filePath(QStringLiteral("Documents"))).open(QIODevice::WriteOnly);
    Storage blockedStorage(defaults, DataFolder(blocked.path()));
    testing::internal::CaptureStdout();
    blockedStorage.createOutputFolder();
    const auto printed = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(printed.count(QLatin1Char('\n')), 1);
    EXPECT_GT(printed.size(), 1);
}

TEST_F(StorageTest, DeleteImageRemovesOnlyTheNamedResult)
{
    Storage storage(defaults, dataFolder);
    // True only if the file opens and all 4 bytes are written.
    const auto create = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("jpeg") == 4;
    };
    ASSERT_TRUE(create(documentsPath(QStringLiteral("A.jpg"))));
    ASSERT_TRUE(create(documentsPath(QStringLiteral("B.jpg"))));
    ASSERT_TRUE(create(folder.filePath(QStringLiteral("outside.jpg"))));

    testing::internal::CaptureStdout();
    // deleteImage takes a name without extension and removes A.jpg. A missing name, a name going
    // up with "../" and an empty name each remove nothing and print nothing.
    storage.deleteImage(QStringLiteral("A"));
    storage.deleteImage(QStringLiteral("missing"));
    storage.deleteImage(QStringLiteral("../outside"));
    storage.deleteImage(QString());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_FALSE(QFile::exists(documentsPath(QStringLiteral("A.jpg"))));
    EXPECT_TRUE(QFile::exists(documentsPath(QStringLiteral("B.jpg"))));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("outside.jpg"))));
}

} // namespace
