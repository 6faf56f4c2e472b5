#include "support/StandinBackend.h"

#include "models/AppError.h"
#include "platform/ProductAnalyticsClient.h"
#include "services/API.h"
#include "services/FormEncoding.h"
#include "services/GenerationAnswer.h"
#include "services/NetworkError.h"
#include "support/TaskRunner.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <httplib.h>

namespace
{

// The expected outcome for any answer that cannot be turned into an image.
const QString general = QStringLiteral("Something went wrong. Try again later.");

AITool enhanceTool()
{
    return AITool { QStringLiteral("enhance"), QStringLiteral("Enhance"), QStringLiteral("https://x/y.jpg"), false };
}

// The request is decoded into a GenerationResponse first; resultImage then makes the QImage. A
// failure in either step reaches the caller as an exception.
QCoro::Task<QImage> generatedImage(AppAPI endpoint)
{
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    auto sending = API::execute<GenerationResponse>(std::move(endpoint));
    auto answer = co_await sending;
    auto decoding = resultImage(std::move(answer));
    QImage image = co_await decoding;
    co_return image;
}

// The user-visible outcome of a generation: "image WxH" or the error's description.
QString outcome(AppAPI endpoint)
{
    try {
        const QImage image = runTask(generatedImage(std::move(endpoint)));
        return QStringLiteral("image %1x%2").arg(image.width()).arg(image.height());
    } catch (const NetworkError&) {
        return QStringLiteral("network error");
    } catch (const std::exception& error) {
        return localizedDescription(error);
    }
}

class ApiTest : public testing::Test
{
protected:
    void SetUp() override { StandinBackend::shared().reset(); }
    StandinBackend& backend = StandinBackend::shared();
};

} // namespace

TEST_F(ApiTest, EveryRequestCarriesTheFormTypeAndTheApplicationVersion)
{
    // An empty application version must be sent as "1.0". Each version sends two requests, so
    // indices 0 and 1 carry "3.2.1" and indices 2 and 3 carry "1.0".
    const std::pair<QString, const char*> versions[] = { { QStringLiteral("3.2.1"), "3.2.1" }, { QString(), "1.0" } };
    for (const auto& [version, header] : versions) {
        QCoreApplication::setApplicationVersion(version);
        runTask(API::send(AppAPI::home()));
        runTask(API::send(AppAPI::sendPushToken(QStringLiteral("token"))));
    }
    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 4u);
    for (std::size_t index = 0; index < requests.size(); ++index) {
        const auto& headers = requests[index].at("headers");
        EXPECT_EQ(headers.at("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(headers.at("App-Version"), index < 2 ? "3.2.1" : "1.0");
    }
    // The home request is a GET with an empty body, while the push token goes in the form body.
    EXPECT_EQ(requests[0].at("method"), "GET");
    EXPECT_EQ(requests[0].at("body"), "");
    EXPECT_EQ(requests[1].at("body"), "token=token");
}

TEST_F(ApiTest, BodiesArriveByteExactAndTheServerParsesThem)
{
    const auto a = pngBase64(3, 3, Qt::red);
    const auto b = pngBase64(4, 2, Qt::blue);
    const AppAPI endpoints[] = {
        AppAPI::aiCreate({ a, b }, QStringLiteral("two friends, smiling"), 4),
        AppAPI::aiclothes({ b }, 0),
        AppAPI::aiTool(enhanceTool(), a, QStringLiteral("1:1"), 2),
    };
    for (const auto& endpoint : endpoints) {
        EXPECT_TRUE(outcome(endpoint).startsWith(QStringLiteral("image"))) << endpoint.path().toStdString();
        const auto sent = bodyOf(backend.lastRequest());
        // The bytes on the wire must equal the encoding of the endpoint's own fields.
        EXPECT_EQ(sent, formEncodedBody(*endpoint.fields()));
    }

    const auto created = formPairs(bodyOf(backend.requests()[0]));
    // As the server parses the form, the keys come in sorted order and the repeated images[] keys
    // keep their order. aiclothes sends its single image under both clothes_image and
    // personal_image.
    const QList<std::pair<QByteArray, QByteArray>> expectedCreate { { "images[]", a }, { "images[]", b },
        { "number_of_gens", "4" }, { "prompt", "two friends, smiling" } };
    EXPECT_EQ(created, expectedCreate);
    const auto clothes = formPairs(bodyOf(backend.requests()[1]));
    const QList<std::pair<QByteArray, QByteArray>> expectedClothes { { "clothes_image", b }, { "number_of_gens", "0" },
        { "personal_image", b } };
    EXPECT_EQ(clothes, expectedClothes);
}

TEST_F(ApiTest, AnswerRuleOverRealAnswers)
{
    // "status500-url" must still yield the image, because the answer body decides and not the
    // status. "error" yields the backend's own message. A dropped connection is the only network
    // error.
    const std::pair<const char*, QString> cases[] = {
        { "base64", QStringLiteral("image 5x5") },
        { "url", QStringLiteral("image 5x5") },
        { "status500-url", QStringLiteral("image 5x5") },
        { "error", QStringLiteral("The stand-in backend refused this photo.") },
        { "html", general },
        { "empty", general },
        { "null", general },
        { "invalid-base64", general },
        { "not-image", general },
        { "file-url", general },
        { "drop", QStringLiteral("network error") },
    };
    const auto photo = pngBase64(5, 5);
    for (const auto& [mode, expected] : cases) {
        backend.answerNextWith(mode);
        EXPECT_EQ(outcome(AppAPI::aiTool(enhanceTool(), photo, std::nullopt, 0)), expected) << mode;
    }
}

TEST_F(ApiTest, ConsoleLinesOfAnswersAndFailures)
{
    const auto push = backend.url(QStringLiteral("/push")).toStdString();

    testing::internal::CaptureStdout();
    runTask(API::send(AppAPI::sendPushToken(QStringLiteral("t"))));
    // A successful send prints the URL and the raw body inside Optional("...").
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Request " + push + " done: Optional(\"{}\")\n");

    testing::internal::CaptureStdout();
    backend.answerNextWith("drop");
    QString description;
    try {
        runTask(API::send(AppAPI::aiTool(enhanceTool(), pngBase64(2, 2), std::nullopt, 0)));
    } catch (const NetworkError& error) {
        description = error.description();
    }
    const auto printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(description.isEmpty()) << "a dropped connection must throw the network error";
    // A failed request prints a single line carrying the same description the exception holds.
    EXPECT_EQ(printed, "Request execution error: " + description.toStdString() + "\n");

    testing::internal::CaptureStdout();
    backend.answerNextWith("html");
    EXPECT_THROW(
        runTask(API::execute<GenerationResponse>(AppAPI::aiTool(enhanceTool(), pngBase64(2, 2), std::nullopt, 0))),
        AppError);
    // The output ends with a newline, so splitting it gives the two printed lines plus an empty
    // third part.
    const auto lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
        QStringLiteral("Request %1 done: Optional(\"<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>"
                       "<body><h1>502 Bad Gateway</h1></body></html>\")")
            .arg(backend.url(QStringLiteral("/aitool"))));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Request execution error: "))) << lines[1].toStdString();

    testing::internal::CaptureStdout();
    backend.answerNextWith("invalid-base64");
    // send does not decode the body, so an undecodable answer prints as done, with its quotes
    // escaped.
    runTask(API::send(AppAPI::aiTool(enhanceTool(), pngBase64(2, 2), std::nullopt, 0)));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "Request " + backend.url(QStringLiteral("/aitool")).toStdString()
            + " done: Optional(\"{\\\"base64\\\":\\\"not*base64!\\\"}\")\n");
}

TEST_F(ApiTest, StandinServesItsPicturesAndTheRemoteConfiguration)
{
    httplib::Client client("127.0.0.1", backend.port());
    const auto config = client.Get("/remote-config");
    ASSERT_TRUE(config);
    // app_config is a JSON document held in a string, so it is parsed a second time.
    const auto appConfig = nlohmann::json::parse(config->body).at("app_config").get<std::string>();
    EXPECT_EQ(nlohmann::json::parse(appConfig),
        (nlohmann::json { { "numberOfImages", 1 }, { "timeout", 60 }, { "showWaterMark", true } }));

    const auto catalogue = nlohmann::json::parse(client.Get("/v3/styles")->body).get<HomeContent>();
    const QUrl picture(catalogue.ai_tools.front().image);
    EXPECT_EQ(picture.port(), backend.port());
    const auto served = client.Get(picture.path().toStdString());
    ASSERT_TRUE(served);
    EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(served->body)).isNull());
}

TEST_F(ApiTest, StandinTakesAnalyticsBatchesAndListsThem)
{
    QTemporaryDir storage;
    ProductAnalyticsConfiguration configuration(QStringLiteral("test-key"));
    configuration.serverUrl = QUrl(backend.url(QStringLiteral("/analytics")));
    configuration.storageDirectory = storage.path();
    ProductAnalyticsClient client(configuration);
    client.track(QStringLiteral("app_opened"), { { QStringLiteral("source"), QStringLiteral("test") } });
    client.flush();
    // Only requests whose path is /analytics count as uploads.
    const auto uploads = [this] {
        nlohmann::json found = nlohmann::json::array();
        for (const auto& request : backend.requests()) {
            if (request.at("path") == "/analytics")
                found.push_back(request);
        }
        return found;
    };
    ASSERT_TRUE(QTest::qWaitFor([&uploads] { return !uploads().empty(); }, 10000));
    // An accepted batch leaves the queue; a refused one would stay.
    EXPECT_TRUE(QTest::qWaitFor([&client] { return client.pendingEventCount() == 0; }, 10000));

    const auto upload = uploads().front();
    EXPECT_EQ(upload.at("method"), "POST");
    const auto batch = nlohmann::json::parse(upload.at("body").get<std::string>());
    std::vector<std::string> eventTypes;
    for (const auto& event : batch.at("events"))
        eventTypes.push_back(event.at("event_type"));
    EXPECT_NE(std::find(eventTypes.begin(), eventTypes.end(), "app_opened"), eventTypes.end());

    httplib::Client raw("127.0.0.1", backend.port());
    // A batch whose events field is not an array must be refused with 400.
    const auto refused = raw.Post("/analytics", R"({"events":"none"})", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
}
