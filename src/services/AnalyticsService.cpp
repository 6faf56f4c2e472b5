/*
 * Maps the analytics enums to the strings that are sent, and passes each logged event to two
 * analytics clients and a console line. The shared instance lives in a function-local slot, which
 * can be replaced or given a default maker. The product-analytics settings are rebuilt from the
 * application configuration on each call.
 */
#include "services/AnalyticsService.h"

#include "models/AppConfig.h"
#include "models/SharedSlot.h"
#include "platform/ConsoleOutput.h"

#include <QStandardPaths>
#include <QStringList>

#include <iterator>

namespace
{

// Indexed by the enum's value, so the order must match AnalyticsEvent's declaration; the static
// asserts below check only the counts.
constexpr const char* eventNames[] = {
    "screen_view",
    "generate_started",
    "generate_finished",
    "generate_failed",
    "generate_new",
    "share_clicked",
    "delete_clicked",
    "save_clicked",
    "rate_us_clicked",
    "share_feedback",
    "change_image",
};
constexpr const char* paramNames[]
    = { "screen_name", "source", "style", "category", "error", "watermark", "generations_count" };

// Adding an enum case without a name here fails the build, because the last case plus one must
// equal the table size.
static_assert(std::size(eventNames) == size_t(AnalyticsEvent::change_image) + 1);
static_assert(std::size(paramNames) == size_t(AnalyticsParam::generations_count) + 1);

QString describe(const QMap<QString, QString>& parameters)
{
    // Empty parameters print as [:]. Otherwise QMap iterates its keys in sorted order, so source=a
    // and style=b print as ["source": "a", "style": "b"].
    if (parameters.isEmpty())
        return QStringLiteral("[:]");
    QStringList pairs;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        pairs << QStringLiteral("\"%1\": \"%2\"").arg(it.key(), it.value());
    return QLatin1Char('[') + pairs.join(QStringLiteral(", ")) + QLatin1Char(']');
}

SharedSlot<AnalyticsService>& sharedSlot()
{
    // As a function-local static, the slot is built on first use, whatever the static
    // initialization order across files.
    static SharedSlot<AnalyticsService> slot;
    return slot;
}

} // namespace

QString rawValue(AnalyticsEvent event)
{
    return QString::fromLatin1(eventNames[int(event)]);
}

QString rawValue(AnalyticsParam param)
{
    return QString::fromLatin1(paramNames[int(param)]);
}

AnalyticsService::AnalyticsService(
    std::shared_ptr<AnalyticsClient> eventAnalytics, std::shared_ptr<AnalyticsClient> productAnalytics)
    : m_eventAnalytics(std::move(eventAnalytics))
    , m_productAnalytics(std::move(productAnalytics))
{
}

std::shared_ptr<AnalyticsService> AnalyticsService::shared()
{
    return sharedSlot().get();
}

void AnalyticsService::setShared(std::shared_ptr<AnalyticsService> service)
{
    sharedSlot().set(std::move(service));
}

void AnalyticsService::installDefault(std::function<std::shared_ptr<AnalyticsService>()> makeDefault)
{
    sharedSlot().installDefault(std::move(makeDefault));
}

ProductAnalyticsConfiguration AnalyticsService::productAnalyticsConfiguration()
{
    const auto settings = AppConfig::shared();
    ProductAnalyticsConfiguration configuration(settings->string("analyticsApiKey"));
    configuration.serverUrl = settings->endpoint("analyticsURL");
    configuration.storageDirectory
        = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/analytics");
    configuration.flushQueueSize = 30;
    configuration.flushIntervalMillis = 30000;
    configuration.flushMaxRetries = 5;
    configuration.minTimeBetweenSessionsMillis = 300000;
    configuration.identifyBatchIntervalMillis = 30000;
    configuration.autocapture = { .sessions = true, .appLifecycles = false, .screenViews = false };
    configuration.serverZone = ProductAnalyticsConfiguration::ServerZone::EU;
    return configuration;
}

void AnalyticsService::log(AnalyticsEvent event, const AnalyticsParams& params)
{
    QMap<QString, QString> parameters;
    // Converts typed keys to their raw strings; the std::map gives each key at most once.
    for (const auto& [param, value] : params)
        parameters.insert(rawValue(param), value);
    const auto name = rawValue(event);
    // Both clients receive the same name and parameters, and neither pointer is checked, so both
    // must be set at construction.
    m_eventAnalytics->track(name, parameters);
    m_productAnalytics->track(name, parameters);
    printLine(QStringLiteral("Log event: event=%1, params=%2").arg(name, describe(parameters)));
}
