/*
 * Tests the image view that loads a picture from a URL, against a loopback HTTP server that runs
 * on its own thread and counts handler calls. Each test starts and ends with an empty shared cache
 * and fails if any warning was logged. The view's imageState is loading, image or failed. A cache
 * hit shows the picture at once, and a read stores the received bytes and size in the cache. A
 * read still completes when its view closes, and a second view of the same URL reads again.
 */
#include "models/UploadEncoding.h"
#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include "services/Cache.h"
#include "ui/AsyncImageLoader.h"

#include <QImage>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

// Builds an 8 by 4 red PNG. Every picture route serves these same bytes, so tests can compare the
// cache against them.
std::string pngBytes()
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    return pngData(image).toStdString();
}

// A loopback server with a picture, a text and a slow picture; it counts the reads.
class PictureServer
{
public:
    PictureServer()
    {
        m_server.Get("/picture.png", [this](const httplib::Request&, httplib::Response& response) {
            ++reads;
            response.set_content(pngBytes(), "image/png");
        });
        m_server.Get("/text", [this](const httplib::Request&, httplib::Response& response) {
            ++reads;
            response.set_content("not a picture", "text/plain");
        });
        // Answers after 300 ms, so a test can act while the read is still running.
        m_server.Get("/slow.png", [this](const httplib::Request&, httplib::Response& response) {
            ++reads;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            response.set_content(pngBytes(), "image/png");
        });
        // Allows one request per connection.
        m_server.set_keep_alive_max_count(1);
        // Binds an unused loopback port before the listening thread starts, so url() is valid as
        // soon as the constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    // stop makes listen_after_bind return, which lets the join finish.
    ~PictureServer()
    {
        m_server.stop();
        m_thread.join();
    }

    QString url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }

    // Atomic because handlers run on server threads while the tests read it on the main thread.
    // Unregistered paths get a 404 from the library without reaching a handler, so they are not
    // counted.
    std::atomic<int> reads { 0 };

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

class AppAsyncImageView : public ::testing::Test
{
protected:
    void SetUp() override { Cache::shared()->cache.clear(); }
    void TearDown() override
    {
        Cache::shared()->cache.clear();
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
    }

    // An empty URL becomes undefined in QML; any other URL is quoted as a string literal.
    static QByteArray viewFor(const QString& url)
    {
        return "import QtQuick\nimport Quendra.Ui\nAppAsyncImage { width: 100; height: 100; url: "
            + (url.isEmpty() ? QByteArray("undefined") : "\"" + url.toUtf8() + "\"") + " }";
    }

    static QString state(QQuickItem* view) { return view->property("imageState").toString(); }

    WarningCollector warnings;
    PictureServer server;
};

} // namespace

TEST_F(AppAsyncImageView, CachedPictureIsShownAtOnceWithoutARead)
{
    QImage cached(4, 4, QImage::Format_RGB32);
    cached.fill(Qt::blue);
    Cache::shared()->cache.insert(QUrl(server.url("/picture.png")), encodedImage(pngData(cached)));
    QmlHarness harness;
    auto* view = harness.load(viewFor(server.url("/picture.png")));
    EXPECT_EQ(state(view), QStringLiteral("image"));
    EXPECT_FALSE(harness.find(QStringLiteral("spinner"), view)->isVisible());
    // Gives a wrongly started read time to reach the server before the count is checked.
    QmlHarness::wait(50);
    EXPECT_EQ(server.reads, 0);
}

TEST_F(AppAsyncImageView, ReadPictureIsShownCachedAndReusedByTheNextView)
{
    QmlHarness harness;
    auto* view = harness.load(viewFor(server.url("/picture.png")));
    EXPECT_EQ(state(view), QStringLiteral("loading"));
    EXPECT_TRUE(harness.find(QStringLiteral("spinner"), view)->isVisible());
    ASSERT_TRUE(QmlHarness::waitFor([&] { return state(view) == QLatin1String("image"); }));
    auto* picture = harness.find(QStringLiteral("picture"), view);
    EXPECT_TRUE(picture->isVisible());
    // An 8 by 4 picture fills a 100 by 100 area: 200 by 100, reaching past the sides.
    EXPECT_DOUBLE_EQ(picture->width(), 200.0);
    EXPECT_DOUBLE_EQ(picture->height(), 100.0);
    // The cache keeps the bytes as they came, not their bitmap.
    const auto kept = Cache::shared()->image(QUrl(server.url("/picture.png")));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->bytes.toStdString(), pngBytes());
    EXPECT_EQ(kept->size, QSize(8, 4));

    QmlHarness second;
    // A separate harness shows the picture at once from the cache, and the count stays at one
    // read.
    auto* again = second.load(viewFor(server.url("/picture.png")));
    EXPECT_EQ(state(again), QStringLiteral("image"));
    EXPECT_EQ(server.reads, 1);
}

TEST_F(AppAsyncImageView, FailuresShowTheReloadButton)
{
    // An unset URL, unparsable text, the file and ftp schemes and an unserved path all fail. Only
    // the last one reaches the server, and it never hits a handler, so the count stays zero.
    const QString cases[] = {
        QString(),
        QStringLiteral("not a url"),
        QStringLiteral("file:///etc/hostname"),
        QStringLiteral("ftp://127.0.0.1/picture.png"),
        server.url("/missing.png"),
    };
    for (const auto& url : cases) {
        SCOPED_TRACE(url.toStdString());
        QmlHarness harness;
        auto* view = harness.load(viewFor(url));
        ASSERT_TRUE(QmlHarness::waitFor([&] { return state(view) == QLatin1String("failed"); }));
        EXPECT_TRUE(harness.find(QStringLiteral("reloadButton"), view)->isVisible());
        EXPECT_FALSE(harness.find(QStringLiteral("picture"), view)->isVisible());
    }
    EXPECT_EQ(server.reads, 0);
}

TEST_F(AppAsyncImageView, ReloadReadsAgainAndFailsAgainOnTheSameAnswer)
{
    QmlHarness harness;
    auto* view = harness.load(viewFor(server.url("/text")));
    ASSERT_TRUE(QmlHarness::waitFor([&] { return state(view) == QLatin1String("failed"); }));
    // The click spins the event loop, and a loopback answer may come within it: the states are
    // recorded as they change rather than looked at after the click.
    auto* loader = view->findChild<AsyncImageLoader*>();
    ASSERT_NE(loader, nullptr);
    QStringList states;
    QObject::connect(loader, &AsyncImageLoader::stateChanged, [&] { states.append(loader->stateName()); });
    harness.click(harness.find(QStringLiteral("reloadButton"), view));
    ASSERT_TRUE(QmlHarness::waitFor([&] { return state(view) == QLatin1String("failed"); }));
    EXPECT_EQ(states, (QStringList { QStringLiteral("loading"), QStringLiteral("failed") }));
    // The first load and the reload each read once.
    EXPECT_EQ(server.reads, 2);
}

// The harness and its view are gone when the block ends, yet the slow read still completes into
// the cache.
TEST_F(AppAsyncImageView, LoadRunningWhenTheViewGoesAwayStillFillsTheCache)
{
    {
        QmlHarness harness;
        auto* view = harness.load(viewFor(server.url("/slow.png")));
        EXPECT_EQ(state(view), QStringLiteral("loading"));
    }
    EXPECT_TRUE(QmlHarness::waitFor([&] { return Cache::shared()->image(QUrl(server.url("/slow.png"))).has_value(); }));
}

// Requests for one URL are not joined: the second view, started while the first read is still
// sleeping on the server, reads as well.
TEST_F(AppAsyncImageView, TwoViewsOfOneUrlMayBothRead)
{
    QmlHarness first;
    QmlHarness second;
    auto* one = first.load(viewFor(server.url("/slow.png")));
    auto* two = second.load(viewFor(server.url("/slow.png")));
    ASSERT_TRUE(QmlHarness::waitFor(
        [&] { return state(one) == QLatin1String("image") && state(two) == QLatin1String("image"); }));
    EXPECT_EQ(server.reads, 2);
}
