/*
 * Tests for how CatalogueStore fetches the catalogue from StandinBackend and what it falls back
 * to. SetUp gives each test a fresh in-memory settings store through Storage::setShared, then
 * builds the store. The tests compare catalogues as JSON: the fetched content, the copy kept in
 * Storage, and the packaged file after its pictures are pointed at the backend. A successful fetch
 * fills sections too; the fallbacks leave sections empty.
 */
#include "services/CatalogueStore.h"
#include "support/HistoryFolder.h"
#include "support/StandinBackend.h"

#include "platform/UserDefaults.h"
#include "services/Storage.h"
#include "support/TaskRunner.h"
#include "support/doubles/InMemoryUserDefaults.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

nlohmann::json json(const std::optional<HomeContent>& content)
{
    // An absent catalogue becomes JSON null, so two absent values compare equal.
    return content ? nlohmann::json(*content) : nlohmann::json();
}

// Points the relative pictures of a catalogue document at the backend, as the application
// shows the packaged catalogue.
void picturesOnBackend(nlohmann::json& node, const std::string& backend)
{
    for (auto& [key, value] : node.items()) {
        // Only relative image paths are rewritten; for example "images/a.jpg" becomes the backend
        // URL plus "/images/a.jpg", and https addresses are left alone.
        if (key == "image" && value.is_string() && !value.get<std::string>().starts_with("https://"))
            value = backend + "/" + value.get<std::string>();
        else if (value.is_structured())
            picturesOnBackend(value, backend);
    }
}

nlohmann::json catalogueFileOnBackend()
{
    QFile file(QStringLiteral(":/default_styles.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is round-tripped through HomeContent so it has the same serialized form as the
    // store's content.
    auto document = nlohmann::json(nlohmann::json::parse(file.readAll().toStdString()).get<HomeContent>());
    picturesOnBackend(document, StandinBackend::shared().url(QString()).toStdString());
    return document;
}

HomeContent smallCatalogue(const char* sectionId)
{
    // A single section with the given id and no styles, so tests can tell which source was used.
    StyleSection section { QString::fromLatin1(sectionId), QStringLiteral("Title"), QStringLiteral("About"), {} };
    return HomeContent { {}, { section }, {} };
}

// Each test is a fresh launch with its own settings store.
class CatalogueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The backend and storage are reset before the store is built.
        StandinBackend::shared().reset();
        Storage::setShared(std::make_shared<Storage>(userDefaults, HistoryFolder::dataFolder()));
        catalogue = std::make_shared<CatalogueStore>();
    }

    void launchAgain(const QString& catalogueFile = QStringLiteral(":/default_styles.json"))
    {
        catalogue = std::make_shared<CatalogueStore>(catalogueFile);
    }

    std::optional<HomeContent> stored() const
    {
        return Storage::shared()->storedValue<HomeContent>(StorageKey::homeContent);
    }

    std::shared_ptr<InMemoryUserDefaults> userDefaults = std::make_shared<InMemoryUserDefaults>();
    StandinBackend& backend = StandinBackend::shared();
    std::shared_ptr<CatalogueStore> catalogue;
};

} // namespace

TEST_F(CatalogueTest, SuccessfulFetchFillsBothCachesAndStoresTheDocument)
{
    runTask(catalogue->refresh());

    const auto content = catalogue->homeContent();
    ASSERT_TRUE(content);
    EXPECT_FALSE(content->styles.empty());
    EXPECT_EQ(catalogue->sections().size(), content->styles.size());
    // The stand-in points every picture at itself.
    EXPECT_TRUE(content->styles.front().styles.front().image.startsWith(backend.url(QStringLiteral("/images/"))));
    EXPECT_EQ(json(stored()), json(content));
}

TEST_F(CatalogueTest, NullAnswerChangesNothing)
{
    runTask(catalogue->refresh());
    const auto before = json(catalogue->homeContent());
    const auto sections = catalogue->sections().size();
    // An unchanged synchronize count shows the null answer wrote nothing to settings.
    const auto writes = userDefaults->synchronizeCount();

    backend.answerNextWith("null");
    runTask(catalogue->refresh());

    EXPECT_EQ(json(catalogue->homeContent()), before);
    EXPECT_EQ(catalogue->sections().size(), sections);
    EXPECT_EQ(userDefaults->synchronizeCount(), writes);
}

TEST_F(CatalogueTest, FirstLaunchOfflineFallsBackToTheCatalogueFile)
{
    backend.answerAllWith("drop");
    runTask(catalogue->refresh());

    // Its pictures too come from the backend, never from another host.
    EXPECT_EQ(json(catalogue->homeContent()), catalogueFileOnBackend());
    // Content taken from the packaged file leaves sections empty and stores nothing.
    EXPECT_TRUE(catalogue->sections().empty());
    EXPECT_FALSE(stored());
}

TEST_F(CatalogueTest, SecondLaunchOfflineUsesTheStoredCopyNotTheFile)
{
    Storage::shared()->storeValue(smallCatalogue("stored"), StorageKey::homeContent);
    QTemporaryDir folder;
    const auto otherFile = folder.filePath(QStringLiteral("default_styles.json"));
    QFile file(otherFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(nlohmann::json(smallCatalogue("file")).dump().c_str());
    file.close();
    // The file's section id differs from the stored one, so the check below shows which copy was
    // used.
    launchAgain(otherFile);

    backend.answerAllWith("html");
    runTask(catalogue->refresh());

    ASSERT_TRUE(catalogue->homeContent());
    EXPECT_EQ(catalogue->homeContent()->styles.front().id, QStringLiteral("stored"));
    EXPECT_TRUE(catalogue->sections().empty());
}

TEST_F(CatalogueTest, MissingCatalogueFileWithNothingStoredLeavesNoCatalogue)
{
    launchAgain(QStringLiteral(":/no/such/file.json"));
    testing::internal::CaptureStdout();
    catalogue->loadDefaultStyles();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to laod default styles config\n");
    EXPECT_FALSE(catalogue->homeContent());
}
