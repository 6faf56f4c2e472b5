/*
 * Integration tests that drive ProductAnalyticsClient against a local HTTP sink, which records
 * every upload body and replies with answers queued by the test. Each test builds a configuration
 * aimed at the sink, or at a closed loopback port, and stores events in a temporary folder. It
 * then tracks events and polls both pendingEventCount and the sink's uploads with QTest waits. The
 * tests cover batching by queue size and by interval, retries and drops, how each error answer is
 * handled, keeping events across a restart under a bound, session events, and repair of a bad
 * stored device id.
 */
#include "platform/ProductAnalyticsClient.h"
#include "support/HttplibServer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <set>

namespace
{

// Collects upload bodies; answers with the queued (status, body) pairs, then with 200.
class AnalyticsSink
{
public:
    AnalyticsSink()
    {
        // The handler runs on the server's thread, so every access to the uploads and answers goes
        // through the mutex. Parsing with exceptions off keeps a malformed body from throwing
        // inside the handler.
        m_server.server().Post("/2/httpapi", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            m_uploads.push_back(nlohmann::json::parse(request.body, nullptr, false));
            // With nothing queued the sink accepts the upload; otherwise the front answer is used.
            const auto answer
                = m_answers.empty() ? std::pair<int, std::string> { 200, R"({"code":200})" } : m_answers.front();
            // With repeat set, the front answer is never removed, so answer(503, "{}", true) makes
            // every later upload fail with 503.
            if (!m_answers.empty() && !m_repeat)
                m_answers.erase(m_answers.begin());
            response.status = answer.first;
            response.set_content(answer.second, "application/json");
        });
        m_server.start();
    }

    // The repeat flag comes from the latest call and applies to whichever answer is at the front.
    void answer(int status, std::string body = "{}", bool repeat = false)
    {
        std::lock_guard lock(m_mutex);
        m_answers.emplace_back(status, std::move(body));
        m_repeat = repeat;
    }
    // Returns a copy, so callers can iterate without holding the lock while the handler appends.
    std::vector<nlohmann::json> uploads() const
    {
        std::lock_guard lock(m_mutex);
        return m_uploads;
    }
    size_t uploadCount() const { return uploads().size(); }
    QUrl url() const { return QUrl(m_server.url(QStringLiteral("/2/httpapi"))); }

private:
    HttplibServer m_server;
    mutable std::mutex m_mutex;
    std::vector<nlohmann::json> m_uploads;
    std::vector<std::pair<int, std::string>> m_answers;
    bool m_repeat = false;
};

class ProductAnalyticsTest : public ::testing::Test
{
protected:
    // A one-minute interval means only the queue size or an explicit flush starts an upload. A 10
    // ms retry delay keeps retries fast. Sessions are off so no session events mix into the
    // batches.
    ProductAnalyticsConfiguration configuration(std::optional<QUrl> url) const
    {
        ProductAnalyticsConfiguration result(QStringLiteral("0123456789abcdef0123456789abcdef"));
        result.serverUrl = std::move(url);
        result.storageDirectory = folder.path();
        result.autocapture.sessions = false;
        result.flushIntervalMillis = 60000;
        result.retryDelayMillis = 10;
        return result;
    }

    // Tracks and waits until the uploader has the events on disk.
    static void trackMany(ProductAnalyticsClient& client, int count)
    {
        const int before = client.pendingEventCount();
        for (int index = 0; index < count; ++index)
            client.track(QStringLiteral("screen_view"), { { QStringLiteral("screen_name"), QString::number(index) } });
        // Once the total reaches the queue size, the client uploads and may empty its queue, so
        // waiting for the count to rise could never succeed. The wait is therefore skipped.
        if (before + count < client.configuration().flushQueueSize) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return client.pendingEventCount() >= before + count; }, 5000));
        }
    }

    // Event counts per upload, in the order the sink received them.
    static std::vector<int> batchSizes(const AnalyticsSink& sink)
    {
        std::vector<int> sizes;
        for (const auto& upload : sink.uploads())
            sizes.push_back(int(upload["events"].size()));
        return sizes;
    }

    QTemporaryDir folder;
    AnalyticsSink sink;
};

} // namespace

// The test expects 29 events to stay queued and the 30th to send all thirty as one batch.
TEST_F(ProductAnalyticsTest, ThirtyEventsMakeOneUploadInTheDocumentedForm)
{
    ProductAnalyticsClient client(configuration(sink.url()));
    trackMany(client, 29);
    // No upload may start below the queue size: the interval is a minute, and the events are on
    // disk already, so an eager upload would be on the wire well within 150 ms on loopback.
    QTest::qWait(150);
    EXPECT_EQ(sink.uploadCount(), 0u);
    trackMany(client, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.uploadCount() == 1 && client.pendingEventCount() == 0; }, 5000));

    const auto upload = sink.uploads().front();
    EXPECT_EQ(upload["api_key"], "0123456789abcdef0123456789abcdef");
    ASSERT_EQ(upload["events"].size(), 30u);
    std::set<std::string> insertIds;
    for (const auto& event : upload["events"]) {
        EXPECT_EQ(event["event_type"], "screen_view");
        EXPECT_TRUE(event["event_properties"]["screen_name"].is_string());
        EXPECT_FALSE(event["device_id"].get<std::string>().empty());
        // A time counted in seconds would fall far below this millisecond bound.
        EXPECT_GT(event["time"].get<qint64>(), 1'600'000'000'000);
        // The session id is -1 because configuration() turns session autocapture off.
        EXPECT_EQ(event["session_id"], -1);
        insertIds.insert(event["insert_id"].get<std::string>());
    }
    // Thirty distinct insert ids: no event shares one with another.
    EXPECT_EQ(insertIds.size(), 30u);
    // The first event is the first one tracked, so the batch keeps tracking order.
    EXPECT_EQ(upload["events"][0]["event_properties"]["screen_name"], "0");
}

TEST_F(ProductAnalyticsTest, IntervalFlushesASmallerBatch)
{
    auto settings = configuration(sink.url());
    // Three events stay below the queue size, so only the 100 ms interval can send them.
    settings.flushIntervalMillis = 100;
    ProductAnalyticsClient client(settings);
    trackMany(client, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.pendingEventCount() == 0; }, 5000));
    EXPECT_EQ(batchSizes(sink), std::vector<int> { 3 });
}

TEST_F(ProductAnalyticsTest, RetriesFiveTimesThenDrops)
{
    // Every upload fails. The expected six uploads, followed by an empty queue, show that the
    // events are dropped after the fifth retry.
    sink.answer(503, "{}", true);
    ProductAnalyticsClient client(configuration(sink.url()));
    trackMany(client, 2);
    // Two events are below the queue size and the interval is a minute, so only this flush starts
    // the upload.
    client.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.pendingEventCount() == 0; }, 5000));
    // A seventh attempt would follow the last after the 10 ms retry delay: ten delays' grace.
    QTest::qWait(100);
    EXPECT_EQ(sink.uploadCount(), 6u) << "one attempt and five retries";
}

TEST_F(ProductAnalyticsTest, EndpointDownNeitherStallsTrackingNorKeepsEventsForever)
{
    // Every upload fails to connect. The final wait proves the queue still empties, so failed
    // events are eventually dropped.
    auto settings = configuration(QUrl(closedLoopbackUrl()));
    settings.retryDelayMillis = 5;
    // The last, smaller batch goes with the interval flush: one that comes soon.
    settings.flushIntervalMillis = 50;
    ProductAnalyticsClient client(settings);
    QElapsedTimer clock;
    clock.start();
    for (int index = 0; index < 200; ++index)
        client.track(QStringLiteral("save_clicked"), { { QStringLiteral("watermark"), QStringLiteral("true") } });
    EXPECT_LT(clock.elapsed(), 200) << "tracking only hands the events over";
    // Waits for the outcome, however slow the machine: the limit only ends a hung run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.pendingEventCount() == 0; }, 120000));
}

// The queue file holds truncated JSON. The client must start with no pending events, and the next
// batch must contain only the newly tracked event.
TEST_F(ProductAnalyticsTest, UnreadableQueueFileIsIgnored)
{
    QFile file(folder.filePath(QStringLiteral("events.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"event_type": "screen_view"}, )");
    file.close();
    auto settings = configuration(sink.url());
    settings.flushIntervalMillis = 50;
    ProductAnalyticsClient client(settings);
    EXPECT_EQ(client.pendingEventCount(), 0);
    trackMany(client, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.uploadCount() == 1; }, 5000));
    EXPECT_EQ(batchSizes(sink), std::vector<int> { 1 });
}

TEST_F(ProductAnalyticsTest, EachAnswerIsHandledAsDocumented)
{
    const struct {
        int status;
        std::string body;
        std::vector<int> expectedBatches;
    } cases[] = {
        { 400, R"({"code":400,"events_with_invalid_fields":{"time":[1]}})", { 4, 3 } },
        { 400, R"({"code":400,"error":"Invalid API key"})", { 4 } },
        { 413, "{}", { 4, 2, 2 } },
        { 429, "{}", { 4, 4 } },
        { 500, "<html>oops</html>", { 4, 4 } },
    };
    for (const auto& entry : cases) {
        // A sink and folder per case, so retries left over from one case cannot reach another
        // case's sink.
        AnalyticsSink local;
        local.answer(entry.status, entry.body);
        QTemporaryDir storage;
        auto settings = configuration(local.url());
        settings.storageDirectory = storage.path();
        ProductAnalyticsClient client(settings);
        trackMany(client, 4);
        client.flush();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.pendingEventCount() == 0; }, 5000)) << entry.status;
        // A stray extra batch would follow after the 10 ms retry delay: five delays' grace.
        QTest::qWait(50);
        EXPECT_EQ(batchSizes(local), entry.expectedBatches) << entry.status << " " << entry.body;
    }
}

TEST_F(ProductAnalyticsTest, RefusedEventIsTheOneLeftOut)
{
    // Index 0 is refused, so the resent batch must start with the event named "1".
    sink.answer(400, R"({"code":400,"events_with_missing_fields":{"event_type":[0]}})");
    ProductAnalyticsClient client(configuration(sink.url()));
    trackMany(client, 2);
    client.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.uploadCount() == 2; }, 5000));
    EXPECT_EQ(sink.uploads().at(1)["events"][0]["event_properties"]["screen_name"], "1");
}

TEST_F(ProductAnalyticsTest, UnsentEventsSurviveARestartAndTheQueueIsBounded)
{
    {
        // Offline with room for 5: of the 8 events tracked, "0", "1" and "2" must give way.
        auto settings = configuration(QUrl(closedLoopbackUrl()));
        settings.maxStoredEvents = 5;
        ProductAnalyticsClient offline(settings);
        // Quitting right after tracking: nothing waits for the uploader.
        for (int index = 0; index < 8; ++index)
            offline.track(QStringLiteral("screen_view"), { { QStringLiteral("screen_name"), QString::number(index) } });
    }
    auto settings = configuration(sink.url());
    settings.flushIntervalMillis = 50;
    ProductAnalyticsClient client(settings);
    // No new tracking: the 50 ms interval alone sends the queue restored from disk.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.uploadCount() == 1 && client.pendingEventCount() == 0; }, 5000));
    const auto events = sink.uploads().front()["events"];
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0]["event_properties"]["screen_name"], "3") << "the oldest gave way";
}

TEST_F(ProductAnalyticsTest, SessionsStartAndEndAroundAPause)
{
    auto settings = configuration(sink.url());
    settings.autocapture.sessions = true;
    // With a 40 ms gap, the second event must close the first session and open a new one.
    settings.minTimeBetweenSessionsMillis = 40;
    ProductAnalyticsClient client(settings);
    trackMany(client, 1);
    // Events carry wall-clock times: the next one must come more than the session gap later.
    const qint64 firstTracked = QDateTime::currentMSecsSinceEpoch();
    // No timeout is given, so Qt's default wait applies.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QDateTime::currentMSecsSinceEpoch() - firstTracked > settings.minTimeBetweenSessionsMillis; }));
    trackMany(client, 1);
    client.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.uploadCount() == 1; }, 5000));
    const auto events = sink.uploads().front()["events"];
    std::vector<std::string> types;
    for (const auto& event : events)
        types.push_back(event["event_type"]);
    EXPECT_EQ(types,
        (std::vector<std::string> { "session_start", "screen_view", "session_end", "session_start", "screen_view" }));
    EXPECT_EQ(events[0]["session_id"], events[2]["session_id"]);
    EXPECT_NE(events[2]["session_id"], events[3]["session_id"]);
}

TEST_F(ProductAnalyticsTest, IndicesBeyondTheBatchDropNoEvent)
{
    // The list holds two indices far beyond a batch of four, a negative index, and index 2 twice.
    // Only the single event at index 2 may be dropped.
    sink.answer(400, R"({"code":400,"events_with_invalid_fields":{"time":[4294967296,1099511627776,-1,2,2]}})");
    ProductAnalyticsClient client(configuration(sink.url()));
    trackMany(client, 4);
    client.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.uploadCount() == 2; }, 30000));
    const auto uploads = sink.uploads();
    std::vector<std::string> resent;
    for (const auto& event : uploads.at(1)["events"])
        resent.push_back(event["event_properties"]["screen_name"]);
    EXPECT_EQ(resent, (std::vector<std::string> { "0", "1", "3" })) << "only the event at index 2 goes";
}

TEST_F(ProductAnalyticsTest, AMalformedDeviceIdIsReplacedByANewOne)
{
    // The first case gives its length explicitly so the embedded zero byte is kept. The second is
    // a long run of one letter.
    for (const QByteArray& stored : { QByteArray("\x01\xff\x80 random\n\x00bytes", 17), QByteArray(4096, 'a') }) {
        // A folder of its own per case: the queue of the case before must not send its events here.
        QTemporaryDir storage;
        AnalyticsSink local;
        auto settings = configuration(local.url());
        settings.storageDirectory = storage.path();
        QFile file(storage.filePath(QStringLiteral("device_id")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(stored);
        file.close();
        {
            ProductAnalyticsClient client(settings);
            trackMany(client, 1);
            client.flush();
            ASSERT_TRUE(QTest::qWaitFor([&] { return local.uploadCount() == 1; }, 30000));
        }
        const auto sent = QString::fromStdString(local.uploads().front()["events"][0]["device_id"]);
        // The id that was sent must parse as a UUID and must equal what the file now holds.
        EXPECT_FALSE(QUuid::fromString(sent).isNull()) << sent.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), sent.toUtf8()) << "the new id is kept";
        file.close();
    }
}
