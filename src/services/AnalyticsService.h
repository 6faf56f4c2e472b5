#pragma once

#include "platform/AnalyticsClient.h"
#include "platform/ProductAnalyticsConfiguration.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

// Event names; the raw value (the case name) is what is sent.
enum class AnalyticsEvent {
    screen_view,
    generate_started,
    generate_finished,
    generate_failed,
    generate_new,
    share_clicked,
    delete_clicked,
    save_clicked,
    rate_us_clicked,
    share_feedback,
    change_image,
};

// Parameter keys; the raw value (the case name) is the key sent.
enum class AnalyticsParam { screen_name, source, style, category, error, watermark, generations_count };

QString rawValue(AnalyticsEvent event);
QString rawValue(AnalyticsParam param);

using AnalyticsParams = std::map<AnalyticsParam, QString>;

// Reports events to both analytics services and echoes them to the console.
class AnalyticsService
{
public:
    AnalyticsService(
        std::shared_ptr<AnalyticsClient> eventAnalytics, std::shared_ptr<AnalyticsClient> productAnalytics);

    static std::shared_ptr<AnalyticsService> shared();
    // Replaces the shared instance (tests use recording clients).
    static void setShared(std::shared_ptr<AnalyticsService> service);
    // How the shared instance is made; start-up installs it.
    static void installDefault(std::function<std::shared_ptr<AnalyticsService>()> makeDefault);
    // The product-analytics client's settings, from the application's configuration.
    static ProductAnalyticsConfiguration productAnalyticsConfiguration();

    void log(AnalyticsEvent event, const AnalyticsParams& params = {});

private:
    std::shared_ptr<AnalyticsClient> m_eventAnalytics;
    std::shared_ptr<AnalyticsClient> m_productAnalytics;
};
