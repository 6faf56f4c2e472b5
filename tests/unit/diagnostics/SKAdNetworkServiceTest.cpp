/*
 * Checks that SKAdNetworkService maps conversion events to fine and coarse postback values and
 * hands them to the shared AdNetworkAttribution. It prints the outcome with an [SKAN] prefix and
 * sends nothing once the skan_attribution_disabled default is true. Each test runs against fresh
 * in-memory user defaults and a recording attribution.
 */
#include "services/SKAdNetworkService.h"
#include "platform/AdNetworkAttribution.h"
#include "platform/UserDefaults.h"
#include "services/Storage.h"
#include "support/HistoryFolder.h"
#include "support/doubles/InMemoryUserDefaults.h"
#include "support/doubles/RecordingAdNetworkAttribution.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

using Event = SKAdNetworkService::ConversionEvent;

class SKAdNetworkServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new Storage over the fresh in-memory defaults, so a flag set in one test does not
        // carry into the next.
        Storage::setShared(std::make_shared<Storage>(defaults, HistoryFolder::dataFolder()));
        AdNetworkAttribution::setShared(attribution);
    }
    void TearDown() override { AdNetworkAttribution::setShared(nullptr); }

    // What update() prints, including what its task prints once the event loop ran it.
    std::string printedByUpdate(Event event)
    {
        testing::internal::CaptureStdout();
        SKAdNetworkService::update(event);
        QTest::qWait(20);
        return testing::internal::GetCapturedStdout();
    }

    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    std::shared_ptr<RecordingAdNetworkAttribution> attribution = std::make_shared<RecordingAdNetworkAttribution>();
};

TEST_F(SKAdNetworkServiceTest, EventsSendTheirFineAndCoarseValuesWithoutLock)
{
    testing::internal::CaptureStdout();
    // waitFor runs each postback update to its end. Onboarding gives value 1 with coarse low, and
    // generate gives value 4 with coarse medium, both with the third field false.
    QCoro::waitFor(SKAdNetworkService::updatePostback(Event::onboarding));
    QCoro::waitFor(SKAdNetworkService::updatePostback(Event::generate));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "[SKAN] Postback updated: value=1, coarse=low\n"
        "[SKAN] Postback updated: value=4, coarse=medium\n");
    const QList<PostbackUpdate> expected = {
        { 1, CoarseConversionValue::low, false },
        { 4, CoarseConversionValue::medium, false },
    };
    EXPECT_EQ(attribution->updates(), expected);
}

TEST_F(SKAdNetworkServiceTest, FailedUpdatePrintsTheError)
{
    // The recording attribution fails with this text, which the service prints after its error
    // prefix.
    attribution->failWith(QStringLiteral("Postback window closed"));
    testing::internal::CaptureStdout();
    QCoro::waitFor(SKAdNetworkService::updatePostback(Event::generate));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[SKAN] Error: Postback window closed\n");
}

TEST_F(SKAdNetworkServiceTest, SwitchDecidesWhetherAnythingIsSent)
{
    EXPECT_EQ(printedByUpdate(Event::onboarding),
        "SKAD ATTRIBUTION onboarding\n[SKAN] Postback updated: value=1, coarse=low\n");
    EXPECT_EQ(attribution->updates().size(), 1);

    // With the flag set, update still prints its event line but reports attribution as disabled
    // and sends no update.
    defaults->setObject(true, QStringLiteral("skan_attribution_disabled"));
    EXPECT_EQ(printedByUpdate(Event::generate), "SKAD ATTRIBUTION generate\n[SKAN] Attribution is disabled\n");
    EXPECT_EQ(attribution->updates().size(), 1);
}

} // namespace
