#pragma once

#include "HomeBackend.h"
#include "services/CatalogueStore.h"
#include "support/HistoryFolder.h"
#include "support/QmlHarness.h"
#include "support/doubles/FakeRemoteConfigSource.h"
#include "support/doubles/RecordedScreenRequests.h"

#include "generation/GenerationSession.h"
#include "platform/Haptics.h"
#include "platform/UserDefaults.h"
#include "screens/home/HomeViewModel.h"
#include "services/PopupPresenter.h"
#include "services/RemoteService.h"
#include "services/Storage.h"
#include "support/TaskRunner.h"
#include "support/doubles/InMemoryUserDefaults.h"
#include "support/doubles/PopupRecorder.h"
#include "support/doubles/RecordingNotificationPermission.h"
#include "ui/RootViewModel.h"

#include <gtest/gtest.h>

#include <memory>

// One launch of the home page against the in-process backend: a fresh settings store, no
// remote configuration unless a test sets one, and the screens the home model asks for recorded.
class HomeFixture : public ::testing::Test
{
protected:
    static HomeBackend& backend()
    {
        static HomeBackend instance;
        return instance;
    }

    void SetUp() override
    {
        Storage::setShared(std::make_shared<Storage>(defaults, HistoryFolder::dataFolder()));
        RemoteService::setShared(remoteConfig);
        PopupPresenter::dismiss();
        clearShownPopups();
        Haptics::shared()->recorded().clear();
        backend().setToolAnswer({ { "error", "Tool failed" } });
    }

    void TearDown() override
    {
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
    }

    // A new launch: the catalogue fetch of the start task, answered with `content`, or none.
    void launch(const nlohmann::json& content, bool fetched = true)
    {
        backend().setCatalogue(content);
        catalogueStore = std::make_shared<CatalogueStore>();
        if (fetched)
            runTask(catalogueStore->refresh());
    }

    // A home page reading `catalogue`, or the launch's store when none is given.
    std::unique_ptr<HomeViewModel> makeModel(std::shared_ptr<CatalogueReader> catalogue = nullptr)
    {
        auto made = std::make_unique<HomeViewModel>(
            &root, &session, catalogue ? std::move(catalogue) : catalogueStore, notificationPermission);
        made->setRouter(std::make_unique<HomeRouter>(nullptr));
        return made;
    }

    void setNumberOfImages(int count)
    {
        remoteConfig->activated.insert(QStringLiteral("app_config"),
            QStringLiteral(R"({"numberOfImages":%1,"timeout":1,"showWaterMark":false})").arg(count));
    }

    // Waits for the processing overlay to come and go.
    bool generationEnded()
    {
        return QmlHarness::waitFor([this] { return !session.isBusy(); }, 10000);
    }

    WarningCollector warnings;
    std::shared_ptr<CatalogueStore> catalogueStore = std::make_shared<CatalogueStore>();
    RecordingNotificationPermission notificationPermission;
    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    std::shared_ptr<FakeRemoteConfigSource> remoteConfig = std::make_shared<FakeRemoteConfigSource>();
    GenerationSession session { HistoryFolder::history() };
    RootViewModel root { Tab::home };
    RecordedScreenRequests requests;
};
