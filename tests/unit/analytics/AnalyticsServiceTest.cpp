/*
 * Checks that the analytics service sends each event to both recording clients and prints one
 * console line per event. It also checks that event and parameter enums turn into their case
 * names, and that the product analytics settings come from the shared app configuration and can be
 * redirected through an environment variable. The last test checks that a recording client keeps
 * only a bounded tail of events. The Clients fixture builds two recording clients and a service
 * over them, so both sides of the fan-out can be inspected after the calls.
 */
#include "services/AnalyticsService.h"

#include "models/AppConfig.h"
#include "platform/EventAnalyticsClient.h"
#include "support/doubles/ConsoleCapture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace
{

// Both clients are declared before the service, so they are built first and the service is handed
// pointers that already exist; the member order matters.
struct Clients {
    std::shared_ptr<EventAnalyticsClient> first = std::make_shared<EventAnalyticsClient>();
    std::shared_ptr<EventAnalyticsClient> second = std::make_shared<EventAnalyticsClient>();
    AnalyticsService service { first, second };
};

} // namespace

TEST(AnalyticsService, LogsToBothClientsAndPrintsOneLine)
{
    Clients clients;
    ConsoleCapture console;
    // The first event carries two parameters and the second carries none, so both the filled and
    // the empty parameter output are covered.
    clients.service.log(AnalyticsEvent::change_image,
        { { AnalyticsParam::generations_count, QStringLiteral("0") },
            { AnalyticsParam::screen_name, QStringLiteral("ImagePicker") } });
    clients.service.log(AnalyticsEvent::generate_new);

    // Both clients must hold the same list in call order, recorded as raw string names and values
    // rather than enum cases.
    const QList<EventAnalyticsClient::LoggedEvent> expected {
        { QStringLiteral("change_image"),
            { { QStringLiteral("generations_count"), QStringLiteral("0") },
                { QStringLiteral("screen_name"), QStringLiteral("ImagePicker") } } },
        { QStringLiteral("generate_new"), {} },
    };
    EXPECT_EQ(clients.first->loggedEvents(), expected);
    EXPECT_EQ(clients.second->loggedEvents(), expected);
    ASSERT_EQ(console.lines().size(), 2);
    // The pattern accepts either order of the two parameters, because the console line does not
    // fix their order, while the client lists above are compared exactly.
    const QRegularExpression changeImageLine(QStringLiteral(
        R"(^Log event: event=change_image, params=\[("generations_count": "0", "screen_name": "ImagePicker"|"screen_name": "ImagePicker", "generations_count": "0")\]$)"));
    EXPECT_TRUE(changeImageLine.match(console.lines().at(0)).hasMatch()) << qPrintable(console.lines().at(0));
    // An event without parameters prints its parameters as the empty-map form [:].
    EXPECT_EQ(console.lines().at(1), QStringLiteral("Log event: event=generate_new, params=[:]"));
}

TEST(AnalyticsService, RawValuesAreTheCaseNames)
{
    const std::pair<AnalyticsEvent, const char*> events[] = {
        { AnalyticsEvent::screen_view, "screen_view" },
        { AnalyticsEvent::generate_started, "generate_started" },
        { AnalyticsEvent::generate_finished, "generate_finished" },
        { AnalyticsEvent::generate_failed, "generate_failed" },
        { AnalyticsEvent::generate_new, "generate_new" },
        { AnalyticsEvent::share_clicked, "share_clicked" },
        { AnalyticsEvent::delete_clicked, "delete_clicked" },
        { AnalyticsEvent::save_clicked, "save_clicked" },
        { AnalyticsEvent::rate_us_clicked, "rate_us_clicked" },
        { AnalyticsEvent::share_feedback, "share_feedback" },
        { AnalyticsEvent::change_image, "change_image" },
    };
    for (const auto& [event, name] : events)
        EXPECT_EQ(rawValue(event), QLatin1String(name));
    const std::pair<AnalyticsParam, const char*> params[] = {
        { AnalyticsParam::screen_name, "screen_name" },
        { AnalyticsParam::source, "source" },
        { AnalyticsParam::style, "style" },
        { AnalyticsParam::category, "category" },
        { AnalyticsParam::error, "error" },
        { AnalyticsParam::watermark, "watermark" },
        { AnalyticsParam::generations_count, "generations_count" },
    };
    for (const auto& [param, name] : params)
        EXPECT_EQ(rawValue(param), QLatin1String(name));
}

TEST(AnalyticsService, ProductClientIsConfiguredFromSettings)
{
    // The shared configuration is rebuilt from the current environment before it is read, so the
    // values below do not depend on an override left by an earlier test.
    AppConfig::setShared(AppConfig::fromEnvironment());
    const auto configuration = AnalyticsService::productAnalyticsConfiguration();
    EXPECT_EQ(configuration.flushQueueSize, 30);
    EXPECT_EQ(configuration.flushIntervalMillis, 30000);
    EXPECT_EQ(configuration.flushMaxRetries, 5);
    EXPECT_EQ(configuration.minTimeBetweenSessionsMillis, 300000);
    EXPECT_EQ(configuration.identifyBatchIntervalMillis, 30000);
    EXPECT_TRUE(configuration.autocapture.sessions);
    EXPECT_FALSE(configuration.autocapture.appLifecycles);
    EXPECT_FALSE(configuration.autocapture.screenViews);
    EXPECT_EQ(configuration.serverZone, ProductAnalyticsConfiguration::ServerZone::EU);
    // Only the key's shape is checked: exactly 32 lowercase hex characters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(configuration.apiKey).hasMatch());
    ASSERT_TRUE(configuration.serverUrl);
    EXPECT_EQ(configuration.serverUrl->scheme(), QStringLiteral("https"));

    // The variable must be set before fromEnvironment reads it, and it can be unset right after
    // because the parsed value now lives in the shared configuration.
    qputenv("QUENDRA_ANALYTICS_URL", "http://127.0.0.1:9/2/httpapi");
    AppConfig::setShared(AppConfig::fromEnvironment());
    qunsetenv("QUENDRA_ANALYTICS_URL");
    EXPECT_EQ(AnalyticsService::productAnalyticsConfiguration().serverUrl,
        QUrl(QStringLiteral("http://127.0.0.1:9/2/httpapi")));
    // Rebuilding from the now clean environment brings back the default URL for any test that runs
    // later.
    AppConfig::setShared(AppConfig::fromEnvironment());
}

TEST(EventAnalyticsClient, KeepsOnlyTheLatestEvents)
{
    EventAnalyticsClient client;
    // Sending 250 more than the cap forces the oldest events out. Whatever keptEvents is, the
    // first survivor is the one numbered sent minus keptEvents, which is 250, and the last is sent
    // minus 1.
    const qsizetype sent = EventAnalyticsClient::keptEvents + 250;
    for (qsizetype index = 0; index < sent; ++index)
        client.track(QString::number(index), {});

    const auto events = client.loggedEvents();
    ASSERT_EQ(events.size(), EventAnalyticsClient::keptEvents);
    EXPECT_EQ(events.first().name, QString::number(sent - EventAnalyticsClient::keptEvents));
    EXPECT_EQ(events.last().name, QString::number(sent - 1));
}
