// Runs in a network namespace of its own (tests/support/in-network-namespace.sh): 10.200.0.1
// is an address of this namespace's loopback device, so a "remote" host costs no traffic.
#include "models/AppError.h"
#include "platform/GuardedNetworkAccess.h"
#include "platform/HttpRemoteConfig.h"
#include "services/BackendRequests.h"
#include "services/GenerationAnswer.h"
#include "services/NetworkError.h"
#include "support/HttplibServer.h"
#include "support/TaskRunner.h"
#include "support/TestSupport.h"
#include "ui/AsyncImageLoader.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;

namespace
{

const char* const outsideHost = "10.200.0.1";

// A plain http server on the namespace's non-loopback address: the target no redirect may reach.
class OutsideServer
{
public:
    OutsideServer()
    {
        m_server.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            ++m_hits;
            response.set_content(R"({"reached": true})", "application/json");
        });
        m_port = m_server.bind_to_any_port(outsideHost);
        if (m_port > 0)
            m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (m_port > 0 && !m_server.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~OutsideServer()
    {
        if (m_thread.joinable()) {
            m_server.stop();
            m_thread.join();
        }
    }

    bool isListening() const { return m_port > 0; }
    int hits() const { return m_hits; }
    std::string url() const { return "http://" + std::string(outsideHost) + ":" + std::to_string(m_port) + "/x"; }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = -1;
    std::atomic<int> m_hits = 0;
};

class RedirectRuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only inside the namespace is the address ours; anywhere else nothing may be sent to it.
        if (!outside.isListening())
            GTEST_SKIP() << outsideHost << " is not an address of this machine: run through in-network-namespace.sh";
        loopback.server().Get("/away", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(outside.url(), 302);
        });
        loopback.server().Get("/near", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(loopback.url(QStringLiteral("/ok")).toStdString(), 302);
        });
        loopback.server().Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"app_config": "{}"})", "application/json");
        });
        loopback.start();
    }

    OutsideServer outside;
    HttplibServer loopback;
};

} // namespace

TEST_F(RedirectRuleTest, ARedirectToPlainHttpOnAnotherHostIsNeverFollowed)
{
    // The backend's requests; the warning names where the redirect came from and where it led.
    WarningCollector warnings;
    EXPECT_THROW(runTask(BackendRequests::send({ QUrl(loopback.url(QStringLiteral("/away"))), "GET", std::nullopt })),
        NetworkError);
    EXPECT_TRUE(warnings.messages().contains(
        QStringLiteral("Refusing a redirect from %1 to %2 : https required")
            .arg(loopback.url(QStringLiteral("/away")), QString::fromStdString(outside.url()))))
        << warnings.messages().join(QLatin1Char('\n')).toStdString();

    // The remote configuration.
    QTemporaryDir folder;
    HttpRemoteConfig config(QUrl(loopback.url(QStringLiteral("/away"))), folder.filePath(QStringLiteral("a.json")));
    config.setConfigSettings({ .fetchTimeout = 5s, .minimumFetchInterval = 0s });
    std::optional<RemoteConfigFetchStatus> status;
    config.fetch([&status](RemoteConfigFetchStatus result, std::optional<QString>) { status = result; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return status.has_value(); }, 10000));
    EXPECT_EQ(*status, RemoteConfigFetchStatus::failure);

    // Any other request of the application goes through the same kind of manager.
    GuardedNetworkAccess network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(loopback.url(QStringLiteral("/away")))));
    ASSERT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
    EXPECT_NE(reply->error(), QNetworkReply::NoError);
    delete reply;

    EXPECT_EQ(outside.hits(), 0) << "nothing reached the other host";
}

TEST_F(RedirectRuleTest, ARedirectThatKeepsToTheRuleIsFollowed)
{
    const auto body
        = runTask(BackendRequests::send({ QUrl(loopback.url(QStringLiteral("/near"))), "GET", std::nullopt }));
    EXPECT_EQ(body, QByteArray(R"({"app_config": "{}"})"));

    // The same target, asked for directly, is reachable: it is the redirect that is refused.
    QNetworkAccessManager plain;
    QNetworkReply* reply = plain.get(QNetworkRequest(QUrl(QString::fromStdString(outside.url()))));
    ASSERT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    delete reply;
    EXPECT_EQ(outside.hits(), 1);
}

TEST_F(RedirectRuleTest, NoDownloadGoesToPlainHttpOnAnotherHost)
{
    const QString target = QString::fromStdString(outside.url());

    // A generation answer naming a picture there.
    EXPECT_FALSE(downloadableImageUrl(target));
    EXPECT_THROW(runTask(resultImage(GenerationResponse { target, std::nullopt, std::nullopt })), AppError);

    // A catalogue picture.
    AsyncImageLoader picture;
    picture.setUrl(target);
    picture.loadImage();
    ASSERT_TRUE(
        QTest::qWaitFor([&picture] { return picture.imageState() != AsyncImageLoader::ImageState::loading; }, 10000));
    EXPECT_EQ(picture.imageState(), AsyncImageLoader::ImageState::failed);

    // Any request of the application's managers, whoever makes it.
    GuardedNetworkAccess network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(target)));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(reply->error(), QNetworkReply::ProtocolUnknownError);
    EXPECT_TRUE(reply->errorString().contains(QLatin1String("https required"))) << reply->errorString().toStdString();
    delete reply;

    QTest::qWait(200);
    EXPECT_EQ(outside.hits(), 0) << "nothing reached the other host";
}
