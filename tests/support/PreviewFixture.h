/*
 * Builds on NavigationFixture, so a window with its navigation stack is already shown when SetUp
 * installs the shared services. It adds analytics that record into `events`, a Storage over
 * in-memory defaults and the history data folder, and a remote config source with no app_config
 * document. A test can call setRemoteConfig again to swap in a document. TearDown fails the test
 * if any warning was collected.
 */
#pragma once

#include "support/HistoryFolder.h"
#include "support/ShellFixture.h"

#include "platform/EventAnalyticsClient.h"
#include "platform/UserDefaults.h"
#include "services/AnalyticsService.h"
#include "services/RemoteService.h"
#include "services/Storage.h"
#include "support/doubles/FakeRemoteConfigSource.h"
#include "support/doubles/InMemoryUserDefaults.h"

#include <QImage>

// A shown navigation stack with recorded analytics, fresh settings and a remote configuration
// the test chooses.
class PreviewFixture : public NavigationFixture
{
protected:
    void SetUp() override
    {
        NavigationFixture::SetUp();
        AnalyticsService::setShared(
            std::make_unique<AnalyticsService>(events, std::make_shared<EventAnalyticsClient>()));
        Storage::setShared(
            std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
        // Every test starts with a source whose activated values are empty, so a document set by
        // an earlier test cannot carry over.
        setRemoteConfig(std::nullopt);
    }

    void TearDown() override
    {
        // This check runs before the base tears down, so warnings raised during that teardown are
        // not counted here.
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
        NavigationFixture::TearDown();
    }

    // The "app_config" document, or none.
    void setRemoteConfig(const std::optional<QString>& appConfig)
    {
        // Each call installs a new source that replaces the previous one rather than editing it.
        auto source = std::make_shared<FakeRemoteConfigSource>();
        if (appConfig)
            source->activated.insert(QStringLiteral("app_config"), *appConfig);
        RemoteService::setShared(source);
    }

    static QImage filled(int width, int height, QColor color)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }

    // Events logged since the test began, with their parameters as "key=value" in key order.
    QStringList loggedEvents(const QString& name) const
    {
        QStringList found;
        for (const auto& event : events->loggedEvents()) {
            if (event.name != name)
                continue;
            QStringList parameters;
            for (auto it = event.parameters.cbegin(); it != event.parameters.cend(); ++it)
                parameters.append(it.key() + QLatin1Char('=') + it.value());
            // Each matching event becomes one string, e.g. parameters a=1 and b=2 give "a=1,b=2".
            found.append(parameters.join(u','));
        }
        return found;
    }

    // Created with the fixture, so the analytics service built in SetUp writes into this client
    // and loggedEvents reads it back.
    std::shared_ptr<EventAnalyticsClient> events = std::make_shared<EventAnalyticsClient>();
};
