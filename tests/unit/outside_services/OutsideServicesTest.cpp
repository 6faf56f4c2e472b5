/*
 * Runs the launch, activation, URL and tracking hooks of OutsideServices against the shared
 * platform SDK objects. Each SDK records the calls it receives as strings, and the tests compare
 * those lists. Every test starts from one AppConfig holding every identifier and from empty
 * recordings, so a test sees only its own calls. The last test captures Qt's log during launch and
 * checks which identifiers appear in it.
 */
#include "services/OutsideServices.h"

#include "models/AppConfig.h"
#include "platform/AdsSdk.h"
#include "platform/InstallAttribution.h"
#include "platform/ServicesBootstrap.h"
#include "platform/SocialSdk.h"
#include "platform/TrackingAuthorization.h"

#include <QTest>

#include <gtest/gtest.h>

namespace
{

class OutsideServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed as the shared config so the OutsideServices calls read their identifiers from
        // these settings rather than from the environment.
        AppConfig::setShared(AppConfig(nlohmann::json { { "attributionDevKey", "Ab2Wi2Xe9Bs3Rr0Ub3Ch0K" },
            { "appStoreId", "1234567890" }, { "adsAppId", "7000000000000000001" },
            { "socialAppId", "12345678901234567" }, { "servicesProjectId", "quendra-test" } }));
        // The SDK objects are shared across tests, so their recordings are cleared here; otherwise
        // the exact call lists below would include earlier tests' calls.
        for (auto* recorded : { &InstallAttribution::shared()->recorded(), &AdsSdk::shared()->recorded(),
                 &SocialSdk::shared()->recorded(), &TrackingAuthorization::shared()->recorded(),
                 &ServicesBootstrap::shared()->recorded() })
            recorded->clear();
    }
    // Puts back the environment's config so later suites do not keep these settings.
    void TearDown() override { AppConfig::setShared(AppConfig::fromEnvironment()); }
};

} // namespace

TEST_F(OutsideServicesTest, LaunchGivesEachServiceItsIdentifiersFromTheSettings)
{
    OutsideServices::configureServiceBootstrap();
    OutsideServices::configureAttribution();
    OutsideServices::initializeAds();
    EXPECT_TRUE(OutsideServices::finishLaunching({ { QStringLiteral("url"), QStringLiteral("quendra://x") } }));

    EXPECT_EQ(ServicesBootstrap::shared()->recorded().calls(), QStringList { "configure quendra-test" });
    // The developer key is recorded without its value, unlike the store identifier.
    EXPECT_EQ(InstallAttribution::shared()->recorded().calls(),
        (QStringList { "setDeveloperKey", "setAppStoreIdentifier 1234567890" }));
    EXPECT_TRUE(InstallAttribution::shared()->isConfigured());
    EXPECT_EQ(AdsSdk::shared()->recorded().calls(), QStringList { "initialize 1234567890 7000000000000000001" });
    EXPECT_EQ(
        SocialSdk::shared()->recorded().calls(), (QStringList { "didFinishLaunching", "setAppId 12345678901234567" }));
}

TEST_F(OutsideServicesTest, EveryActivationStartsAttributionAndActivatesAppEvents)
{
    // Two activations give two starts and two activateApp calls, so activation is not
    // deduplicated. The ads SDK is not touched.
    OutsideServices::becameActive();
    OutsideServices::becameActive();
    EXPECT_EQ(InstallAttribution::shared()->recorded().calls(), (QStringList { "start", "start" }));
    EXPECT_EQ(SocialSdk::shared()->recorded().calls(), (QStringList { "activateApp", "activateApp" }));
    EXPECT_TRUE(AdsSdk::shared()->recorded().calls().isEmpty());
}

TEST_F(OutsideServicesTest, OpeningAUrlIsHandedToTheSocialSdkWhichDeclines)
{
    // The URL reaches the social SDK unchanged, and its refusal is passed back as false.
    EXPECT_FALSE(OutsideServices::openUrl(QUrl(QStringLiteral("fb12345678901234567://authorize")), {}));
    EXPECT_EQ(SocialSdk::shared()->recorded().calls(), QStringList { "openURL fb12345678901234567://authorize" });
}

TEST_F(OutsideServicesTest, TrackingAuthorisationAnswersLaterWithDenied)
{
    std::optional<TrackingAuthorizationStatus> answer;
    TrackingAuthorization::shared()->requestTrackingAuthorization([&answer](auto status) { answer = status; });
    EXPECT_FALSE(answer) << "the completion does not run inside the request";
    // qWaitFor processes events for up to a second, which gives the queued completion a chance to
    // run.
    EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 1000));
    EXPECT_EQ(answer, TrackingAuthorizationStatus::denied);

    OutsideServices::requestTrackingAuthorization();
    // Two recorded calls: the direct request above plus the one OutsideServices forwards.
    EXPECT_EQ(TrackingAuthorization::shared()->recorded().calls().size(), 2);
}

namespace
{

// Collects every message while keepLine is installed; the message type and context are ignored.
QStringList loggedLines;

void keepLine(QtMsgType, const QMessageLogContext&, const QString& line)
{
    loggedLines.append(line);
}

} // namespace

TEST_F(OutsideServicesTest, LaunchLogsNoKeyAndTheStoreIdentifierOnce)
{
    loggedLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLine);
    OutsideServices::configureServiceBootstrap();
    OutsideServices::configureAttribution();
    OutsideServices::initializeAds();
    OutsideServices::finishLaunching({});
    OutsideServices::becameActive();
    // The previous handler is restored before the assertions, so messages from later code are not
    // collected.
    qInstallMessageHandler(previous);

    const QString log = loggedLines.join(u'\n');
    ASSERT_FALSE(loggedLines.isEmpty());
    // Neither the developer key nor the ads or social app identifiers may appear anywhere in the
    // joined log.
    for (const char* secret : { "Ab2Wi2Xe9Bs3Rr0Ub3Ch0K", "7000000000000000001", "12345678901234567" })
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret << " in\n" << log.toStdString();
    // The store identifier must appear exactly once. The social app id begins with the same
    // digits, so if it were logged it would raise this count too.
    EXPECT_EQ(log.count(QStringLiteral("1234567890")), 1) << log.toStdString();
}
