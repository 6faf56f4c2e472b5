/*
 * Tests RemoteService against FakeRemoteConfigSource, whose next fetch status, error and values
 * are set in advance and whose activated map is what reads see. Constructing the service
 * configures the source with a 5 s fetch timeout, no minimum interval and a defaults resource.
 * fetch prints lines for the status, asks for activation and returns the source's error.
 * remoteAppConfig decodes the activated app_config text on each call, printing one decode line and
 * returning nothing when decoding fails. The last test uses HttpRemoteConfig to check that the
 * in-app defaults decode but are not returned.
 */
#include "services/RemoteService.h"

#include "platform/HttpRemoteConfig.h"
#include "support/doubles/ConsoleCapture.h"
#include "support/doubles/FakeRemoteConfigSource.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{

// The status and error the fake reports, and the console lines fetch must print for them.
struct FetchCase {
    RemoteConfigFetchStatus status;
    std::optional<QString> error;
    QStringList expectedLines;
};

} // namespace

TEST(RemoteService, ConfiguresTheSourceForOneFetchPerLaunch)
{
    auto source = std::make_shared<FakeRemoteConfigSource>();
    RemoteService service(source);
    EXPECT_EQ(source->settings.fetchTimeout, 5s);
    EXPECT_EQ(source->settings.minimumFetchInterval, 0s);
    EXPECT_EQ(source->defaultsFile, QStringLiteral(":/RemoteConfigDefaults.json"));
}

TEST(RemoteService, FetchPrintsTheStatusRequestsActivationAndReturnsTheError)
{
    using S = RemoteConfigFetchStatus;
    // An error line appears only on failure, as "No error available." when there is no error. A
    // throttled fetch prints only its status line yet still returns the error, and noFetchYet is
    // reported as a timeout.
    const FetchCase cases[] = {
        { S::success, std::nullopt, { "Config fetched" } },
        { S::failure, QStringLiteral("Could not connect"), { "Config not fetched", "Error: Could not connect" } },
        { S::failure, std::nullopt, { "Config not fetched", "Error: No error available." } },
        { S::throttled, QStringLiteral("Slow down"), { "Config fetch throttled" } },
        { S::noFetchYet, std::nullopt, { "Config fetch timeout" } },
    };
    for (const auto& entry : cases) {
        auto source = std::make_shared<FakeRemoteConfigSource>();
        source->nextStatus = entry.status;
        source->nextError = entry.error;
        RemoteService service(source);
        ConsoleCapture console;
        const auto error = QCoro::waitFor(service.fetch());
        EXPECT_EQ(error, entry.error);
        EXPECT_EQ(console.lines(), entry.expectedLines);
        // Activation is requested once per fetch, whatever the status.
        EXPECT_EQ(source->activateCount, 1);
    }
}

TEST(RemoteService, ReadsOnlyActivatedValuesAndDecodesOnEveryRead)
{
    auto source = std::make_shared<FakeRemoteConfigSource>();
    // nextValues become visible only after fetch activates them, so the read before the fetch
    // fails with the decode line.
    source->nextValues
        = { { QStringLiteral("app_config"), QStringLiteral(R"({"numberOfImages": 5, "timeout": 30})") } };
    RemoteService service(source);
    {
        ConsoleCapture console;
        EXPECT_FALSE(service.remoteAppConfig());
        ASSERT_EQ(console.lines().size(), 1);
        EXPECT_TRUE(console.lines().first().startsWith(
            QStringLiteral("Decode failed for type: RemoteConfig from json key: app_config. ")));
    }
    QCoro::waitFor(service.fetch());
    EXPECT_EQ(service.remoteAppConfig(), (RemoteConfig { 5, 30, std::nullopt }));

    // Editing the activated map changes the very next read, so the decoded config is not cached.
    source->activated[QStringLiteral("app_config")] = QStringLiteral(R"({"numberOfImages": 2, "timeout": 1})");
    EXPECT_EQ(service.remoteAppConfig()->numberOfImages, 2);
}

TEST(RemoteService, BadDocumentsReadAsAbsentWithTheDecodeLine)
{
    // Empty text, a truncated object, JSON null, an object missing timeout and non-JSON text.
    const char* documents[] = { "", "{", "null", R"({"numberOfImages": 5})", "<html></html>" };
    for (const char* document : documents) {
        auto source = std::make_shared<FakeRemoteConfigSource>();
        source->activated[QStringLiteral("app_config")] = QString::fromUtf8(document);
        RemoteService service(source);
        ConsoleCapture console;
        EXPECT_FALSE(service.remoteAppConfig()) << document;
        ASSERT_EQ(console.lines().size(), 1) << document;
        EXPECT_TRUE(console.lines().first().startsWith(
            QStringLiteral("Decode failed for type: RemoteConfig from json key: app_config. ")));
        // The prefix is 64 characters, so a longer line carries the decoder's message after it.
        EXPECT_GT(console.lines().first().size(), 65) << "the decoding error follows";
    }
}

TEST(RemoteService, FailedFetchKeepsWhatWasActivatedBefore)
{
    auto source = std::make_shared<FakeRemoteConfigSource>();
    source->activated[QStringLiteral("app_config")] = QStringLiteral(R"({"numberOfImages": 3, "timeout": 1})");
    source->nextStatus = RemoteConfigFetchStatus::failure;
    // Even with the fetch failing, the values activated before it still read back as 3 images.
    source->nextError = QStringLiteral("offline");
    RemoteService service(source);
    ConsoleCapture console;
    EXPECT_EQ(QCoro::waitFor(service.fetch()), QStringLiteral("offline"));
    EXPECT_EQ(service.remoteAppConfig()->numberOfImages, 3);
}

TEST(RemoteService, InAppDefaultsAreRegisteredButNeverRead)
{
    auto source = std::make_shared<HttpRemoteConfig>(std::nullopt, QString());
    RemoteService service(source);
    // The registered defaults decode as a RemoteConfig, yet remoteAppConfig still returns nothing.
    const auto defaults = source->defaultValue(QStringLiteral("app_config")).toUtf8();
    EXPECT_NO_THROW(
        nlohmann::json::parse(defaults.constData(), defaults.constData() + defaults.size()).get<RemoteConfig>());
    ConsoleCapture console;
    EXPECT_FALSE(service.remoteAppConfig()) << "nothing fetched and activated yet";
}
