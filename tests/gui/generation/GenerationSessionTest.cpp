/*
 * Checks GenerationSession's upload-consent gate with fresh in-memory settings and a fake remote
 * configuration, so neither a stored answer nor a configured image count lets a generation skip
 * the alert. Each test gives afterConsent an owner QObject and a closure that appends its name to
 * started, then calls confirmUpload and checks which names ran, whether the alert is still
 * presented and whether UploadConsent reports a stored answer.
 */
#include "generation/GenerationSession.h"
#include "generation/UploadConsent.h"
#include "services/RemoteService.h"
#include "services/Storage.h"
#include "support/HistoryFolder.h"
#include "support/doubles/FakeRemoteConfigSource.h"
#include "support/doubles/InMemoryUserDefaults.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Fresh settings and no remote configuration: uploads need the consent.
class ConsentGate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Storage::setShared(
            std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
        RemoteService::setShared(std::make_shared<FakeRemoteConfigSource>());
    }

    // The closure captures the fixture, so it must not run after the fixture is gone; name must
    // outlive it, as the string literals passed here do.
    std::function<void()> recording(const char* name)
    {
        return [this, name] { started.append(QString::fromLatin1(name)); };
    }

    GenerationSession session { HistoryFolder::history() };
    QStringList started;
};

} // namespace

TEST_F(ConsentGate, AllowStartsOnlyTheLastWaitingGenerationAndClosesTheAlert)
{
    QObject first;
    QObject second;
    session.afterConsent(&first, recording("first"));
    EXPECT_TRUE(session.isConsentPresented());
    session.afterConsent(&second, recording("second"));
    EXPECT_TRUE(started.isEmpty());

    session.confirmUpload();
    EXPECT_EQ(started, QStringList { "second" });
    EXPECT_FALSE(session.isConsentPresented());
    EXPECT_TRUE(UploadConsent::isStored());

    // Once consent is stored, a second Allow has nothing waiting, and a later afterConsent runs
    // its closure at once without presenting the alert.
    session.confirmUpload();
    EXPECT_EQ(started, QStringList { "second" }) << "nothing is left waiting";
    session.afterConsent(&first, recording("allowed"));
    EXPECT_EQ(started, (QStringList { "second", "allowed" }));
    EXPECT_FALSE(session.isConsentPresented());
}

TEST_F(ConsentGate, AGenerationWhoseScreenWentIsNotStartedByAllow)
{
    auto screen = std::make_unique<QObject>();
    // The owner is destroyed before Allow, so its closure is dropped, but Allow still stores the
    // consent.
    session.afterConsent(screen.get(), recording("gone"));
    screen.reset();
    session.confirmUpload();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(UploadConsent::isStored());
}
