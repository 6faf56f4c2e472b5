/*
 * Exercises the HTTP remote configuration source against a loopback server whose routes each give
 * one kind of answer: a valid document, a server error, HTML, a redirect loop, throttling and a
 * hang. Single tests add oversized, deeply nested and malformed bodies. Each test builds a source
 * with make(), aimed at one route and at activated.json in a per-test folder, and runs one fetch
 * through fetchNow(), which spins the Qt event loop until the callback comes. Activation, the
 * activated file and defaults are then checked, and RemoteService is run on top for its decoding,
 * its console line and its five-second limit.
 */
#include "platform/HttpRemoteConfig.h"
#include "services/RemoteService.h"
#include "support/HttplibServer.h"
#include "support/doubles/ConsoleCapture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{

// What the fetch callback reported; completions counts its calls, so a callback that never runs or
// runs twice shows up as 0 or 2.
struct FetchOutcome {
    RemoteConfigFetchStatus status = RemoteConfigFetchStatus::noFetchYet;
    std::optional<QString> error;
    int completions = 0;
};

// Starts one fetch and spins the event loop until the callback has run; after 10 seconds the
// EXPECT fails, but the outcome is still returned, with noFetchYet and zero completions.
FetchOutcome fetchNow(HttpRemoteConfig& config)
{
    FetchOutcome outcome;
    config.fetch([&outcome](RemoteConfigFetchStatus status, std::optional<QString> error) {
        outcome.status = status;
        outcome.error = std::move(error);
        ++outcome.completions;
    });
    EXPECT_TRUE(QTest::qWaitFor([&outcome] { return outcome.completions > 0; }, 10000));
    // Keeps the event loop turning 20 ms past the first completion, so a second, duplicate
    // callback would still be counted.
    QTest::qWait(20);
    return outcome;
}

class HttpRemoteConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.server().Get("/ok", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(document, "application/json");
        });
        // A 500 whose body is itself a valid configuration, so the failure can only come from the
        // status code.
        server.server().Get("/error", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content(R"({"app_config": "{}"})", "application/json");
        });
        server.server().Get("/html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body>Maintenance</body></html>", "text/html");
        });
        // Redirects to itself on every request, so the fetch can only end by the client giving up
        // on redirects.
        server.server().Get("/loop", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(server.url(QStringLiteral("/loop")).toStdString(), 302);
        });
        server.server().Get(
            "/busy", [](const httplib::Request&, httplib::Response& response) { response.status = 429; });
        server.server().Get("/hang", [](const httplib::Request&, httplib::Response& response) {
            // 600 ms is well past the 150 ms limit the status test gives this route, so only the
            // timeout ends that fetch.
            std::this_thread::sleep_for(hangFor);
            response.set_content("{}", "application/json");
        });
        server.start();
    }

    // An empty url yields a source with no URL at all. Every source of one test shares the same
    // activated.json, so a second source sees what an earlier one activated.
    std::unique_ptr<HttpRemoteConfig> make(const QString& url, std::chrono::milliseconds timeout = 2s)
    {
        auto config = std::make_unique<HttpRemoteConfig>(
            url.isEmpty() ? std::nullopt : std::optional(QUrl(url)), folder.filePath(QStringLiteral("activated.json")));
        config->setConfigSettings({ .fetchTimeout = timeout, .minimumFetchInterval = 0s });
        return config;
    }

    static constexpr auto hangFor = 600ms;
    // app_config holds JSON encoded as a string; other is a plain number, which activatedValue
    // later gives back as the text 7.
    std::string document = R"({"app_config": "{\"numberOfImages\": 5, \"timeout\": 30}", "other": 7})";
    // A fixture is built per test, so each test gets its own folder and no activated file carries
    // over.
    QTemporaryDir folder;
    HttplibServer server;
};

} // namespace

TEST_F(HttpRemoteConfigTest, FetchStatusesAgainstALocalServer)
{
    using S = RemoteConfigFetchStatus;
    // Route, expected status and a substring the error must contain; a null errorPart means no
    // error may be reported.
    const struct {
        QString url;
        S status;
        const char* errorPart;
    } cases[] = {
        { server.url(QStringLiteral("/ok")), S::success, nullptr },
        { server.url(QStringLiteral("/error")), S::failure, "500" },
        { server.url(QStringLiteral("/html")), S::failure, "not valid JSON" },
        { server.url(QStringLiteral("/busy")), S::throttled, "throttled" },
        { server.url(QStringLiteral("/loop")), S::failure, "redirect" },
        { server.url(QStringLiteral("/hang")), S::failure, "timed out" },
        { closedLoopbackUrl(), S::failure, "refused" },
        { QString(), S::failure, "No remote configuration URL" },
    };
    for (const auto& entry : cases) {
        // Only the hanging server meets the short limit; the others have time to answer on a busy machine.
        const bool hangs = entry.url.endsWith(QLatin1String("/hang"));
        // 5000 ms for every route but /hang, which gets 150 ms so that its 600 ms delay trips the
        // limit.
        auto config = make(entry.url, hangs ? 150ms : 5000ms);
        EXPECT_EQ(config->lastFetchStatus(), S::noFetchYet);
        const auto outcome = fetchNow(*config);
        EXPECT_EQ(outcome.completions, 1) << qPrintable(entry.url);
        EXPECT_EQ(outcome.status, entry.status) << qPrintable(entry.url);
        EXPECT_EQ(config->lastFetchStatus(), entry.status);
        if (entry.errorPart)
            EXPECT_TRUE(outcome.error && outcome.error->contains(QLatin1String(entry.errorPart)))
                << qPrintable(outcome.error.value_or(QStringLiteral("no error")));
        else
            EXPECT_FALSE(outcome.error);
    }
}

TEST_F(HttpRemoteConfigTest, FetchedValuesAreReadOnlyAfterActivationAndSurviveARestart)
{
    auto config = make(server.url(QStringLiteral("/ok")));
    ASSERT_EQ(fetchNow(*config).status, RemoteConfigFetchStatus::success);
    // A successful fetch alone changes nothing visible: the fetched values only appear after
    // activate().
    EXPECT_TRUE(config->activatedValue(QStringLiteral("app_config")).isEmpty());
    config->activate();
    EXPECT_EQ(config->activatedValue(QStringLiteral("app_config")),
        QStringLiteral(R"({"numberOfImages": 5, "timeout": 30})"));
    EXPECT_EQ(config->activatedValue(QStringLiteral("other")), QStringLiteral("7"));

    // A failed fetch in the next launch leaves the activated values of the last one.
    auto nextLaunch = make(server.url(QStringLiteral("/error")));
    // This source shares activated.json with the first one through make(), so after a failed fetch
    // activate() still shows 7 from the last launch.
    EXPECT_EQ(fetchNow(*nextLaunch).status, RemoteConfigFetchStatus::failure);
    nextLaunch->activate();
    EXPECT_EQ(nextLaunch->activatedValue(QStringLiteral("other")), QStringLiteral("7"));
}

TEST_F(HttpRemoteConfigTest, DefaultsAreKeptApartFromActivatedValues)
{
    QFile defaults(folder.filePath(QStringLiteral("defaults.json")));
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    defaults.write(R"({"app_config": "{\"numberOfImages\": 1, \"timeout\": 1}"})");
    defaults.close();
    // No URL, so only the defaults file can supply values; activated ones stay empty.
    auto config = make(QString());
    config->setDefaults(defaults.fileName());
    EXPECT_FALSE(config->defaultValue(QStringLiteral("app_config")).isEmpty());
    EXPECT_TRUE(config->activatedValue(QStringLiteral("app_config")).isEmpty());
}

TEST_F(HttpRemoteConfigTest, RemoteServiceFetchesActivatesAndDecodes)
{
    RemoteService service(std::shared_ptr<RemoteConfigSource>(make(server.url(QStringLiteral("/ok")))));
    ConsoleCapture console;
    // On success fetch() gives nullopt and prints exactly one line, and the two numbers of the
    // document's app_config string become RemoteConfig { 5, 30, std::nullopt }.
    EXPECT_EQ(QCoro::waitFor(service.fetch()), std::nullopt);
    EXPECT_EQ(console.lines(), QStringList { QStringLiteral("Config fetched") });
    EXPECT_EQ(service.remoteAppConfig(), (RemoteConfig { 5, 30, std::nullopt }));
}

TEST_F(HttpRemoteConfigTest, RemoteServiceGivesUpOnAHangingServerAfterFiveSeconds)
{
    HttplibServer slow;
    slow.server().Get("/", [](const httplib::Request&, httplib::Response& response) {
        // 5600 ms is 600 ms past the limit, so the answer never arrives in time.
        std::this_thread::sleep_for(5600ms);
        response.set_content("{}", "application/json");
    });
    slow.start();
    // Built directly without make(), so no fetchTimeout is set here: the five seconds come from
    // the service or the source itself.
    RemoteService service(
        std::make_shared<HttpRemoteConfig>(QUrl(slow.url()), folder.filePath(QStringLiteral("a.json"))));
    ConsoleCapture console;
    QElapsedTimer clock;
    clock.start();
    const auto error = QCoro::waitFor(service.fetch());
    // Finished between 4.5 and 5.5 s: the limit ended it, not the server.
    EXPECT_NEAR(double(clock.elapsed()), 5000.0, 500.0);
    EXPECT_TRUE(error && error->contains(QLatin1String("timed out")));
    EXPECT_EQ(console.lines().value(0), QStringLiteral("Config not fetched"));
}

TEST_F(HttpRemoteConfigTest, AnOversizedDocumentIsRefusedAndNeverKept)
{
    // 3 × 1024 × 1024 = 3,145,728 bytes of padding inside an otherwise small object.
    const std::string oversized = R"({"app_config": "{}", "pad": ")" + std::string(3 * 1024 * 1024, 'p') + R"("})";
    server.server().Get("/huge", [&oversized](const httplib::Request&, httplib::Response& response) {
        response.set_content(oversized, "application/json");
    });
    // A chunked answer carries no Content-Length, so the size has to be judged from the bytes
    // read, not from a header.
    server.server().Get("/huge-chunked", [&oversized](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/json", [&oversized](size_t, httplib::DataSink& sink) {
            sink.write(oversized.data(), oversized.size());
            sink.done();
            return true;
        });
    });
    // No fetch in this test succeeds, so this file must never come into existence.
    const QString activatedFile = folder.filePath(QStringLiteral("activated.json"));
    for (const auto* path : { "/huge", "/huge-chunked" }) {
        auto config = make(server.url(QString::fromLatin1(path)));
        const auto outcome = fetchNow(*config);
        EXPECT_EQ(outcome.status, RemoteConfigFetchStatus::failure) << path;
        EXPECT_TRUE(outcome.error && outcome.error->contains(QLatin1String("larger than"))) << path;
        config->activate();
        EXPECT_TRUE(config->activatedValue(QStringLiteral("pad")).isEmpty()) << path;
        EXPECT_FALSE(QFile::exists(activatedFile)) << path;
    }

    // A file of that size left by an earlier version is not read.
    QFile file(activatedFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written straight to the activated file, which the next source, having no URL, could only
    // take from disk.
    file.write(QByteArray::fromStdString(oversized));
    file.close();
    EXPECT_TRUE(make(QString())->activatedValue(QStringLiteral("app_config")).isEmpty());
}

TEST_F(HttpRemoteConfigTest, ADeeplyNestedDocumentIsRefusedWithoutExhaustingTheStack)
{
    // Far under the size cap, far over what a recursive writer survives.
    const auto nested = [](int levels) {
        // nested(n) gives n copies of {"a": then 1 then n closing braces; nested(2) is
        // {"a":{"a":1}}.
        std::string value;
        for (int level = 0; level < levels; ++level)
            value += R"({"a":)";
        return value + "1" + std::string(levels, '}');
    };
    // 100000 × 5 opening bytes + 1 + 100000 closing braces is about 600 kB, well under the cap
    // that refused 3 MiB.
    const std::string deep = R"({"app_config": "{}", "deep": )" + nested(100000) + "}";
    const std::string shallow = R"({"app_config": "{}", "nested": )" + nested(10) + "}";
    server.server().Get("/deep", [&deep](const httplib::Request&, httplib::Response& response) {
        response.set_content(deep, "application/json");
    });
    server.server().Get("/shallow", [&shallow](const httplib::Request&, httplib::Response& response) {
        response.set_content(shallow, "application/json");
    });

    auto config = make(server.url(QStringLiteral("/deep")));
    const auto outcome = fetchNow(*config);
    EXPECT_EQ(outcome.status, RemoteConfigFetchStatus::failure);
    EXPECT_TRUE(outcome.error && outcome.error->contains(QLatin1String("levels")))
        << qPrintable(outcome.error.value_or(QStringLiteral("no error")));

    auto accepted = make(server.url(QStringLiteral("/shallow")));
    EXPECT_EQ(fetchNow(*accepted).status, RemoteConfigFetchStatus::success);
    accepted->activate();
    // nested(10) has no spaces, so the activated text of the nested object must equal it exactly.
    EXPECT_EQ(accepted->activatedValue(QStringLiteral("nested")), QString::fromStdString(nested(10)));

    // The same document kept by an earlier launch, or shipped as the defaults, is ignored.
    const QString activatedFile = folder.filePath(QStringLiteral("activated.json"));
    QFile file(activatedFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(deep));
    file.close();
    auto relaunched = make(QString());
    // The same deep file is given as the defaults too: neither role takes any value from it.
    relaunched->setDefaults(activatedFile);
    EXPECT_TRUE(relaunched->activatedValue(QStringLiteral("app_config")).isEmpty());
    EXPECT_TRUE(relaunched->defaultValue(QStringLiteral("app_config")).isEmpty());
}

TEST_F(HttpRemoteConfigTest, ARefusedDocumentNamesItsReason)
{
    // Each document with the reason its error must name; cut-short is 19 bytes long and the
    // position named is 20, and deep puts 70 arrays inside the outer object, 71 levels.
    const struct {
        const char* name;
        std::string document;
        const char* reason;
    } cases[] = {
        { "bad-utf8", "{\"app_config\": \"caf\xC3\x28\"}", "is not valid UTF-8" },
        { "bad-utf8-outside-strings", "{\"app_config\": \"{}\"}\xFF", "is not valid UTF-8" },
        { "huge-number", R"({"app_config": "{}", "limit": 1e999})", "holds a number out of range" },
        { "huge-integer", R"({"limit": 1)" + std::string(400, '0') + "}", "holds a number out of range" },
        { "array", R"([{"app_config": "{}"}])", "is not a JSON object" },
        { "text", R"("app_config")", "is not a JSON object" },
        { "cut-short", R"({"app_config": "{}")", "is not valid JSON (at byte 20)" },
        { "deep", R"({"deep": )" + std::string(70, '[') + std::string(70, ']') + "}", "nests deeper than 64 levels" },
    };
    // huge-integer, 10 to the 400th, lies beyond the largest double, about 1.8e308, as 1e999 does.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A route per case, so no earlier case's handler answers.
        const std::string path = std::string("/refused/") + entry.name;
        server.server().Get(path, [&entry](const httplib::Request&, httplib::Response& response) {
            response.set_content(entry.document, "application/json");
        });
        auto config = make(server.url(QString::fromStdString(path)));
        const auto outcome = fetchNow(*config);
        EXPECT_EQ(outcome.status, RemoteConfigFetchStatus::failure);
        const QString error = outcome.error.value_or(QString());
        EXPECT_TRUE(error.startsWith(QStringLiteral("The remote configuration answer ") + QLatin1String(entry.reason)))
            << error.toStdString();
    }
}
