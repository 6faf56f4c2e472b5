/*
 * Tests of BackendRequests::send against RawHttpServer, which replies to each connection with
 * fixed raw bytes. outcome() makes a GET to the server and returns either the body or the network
 * error's description. The tests check that connections dropped partway are network errors, that
 * every status passes its body on, that printed answers are bounded and cut only on character
 * boundaries, and that an oversized catalogue is refused on the wire, when decoded, and when
 * stored.
 */
#include "platform/UserDefaults.h"
#include "services/BackendRequests.h"
#include "services/CatalogueStore.h"
#include "services/NetworkError.h"
#include "services/Storage.h"
#include "support/HistoryFolder.h"
#include "support/RawHttpServer.h"
#include "support/TaskRunner.h"
#include "support/doubles/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

namespace
{

QByteArray answerWithBody(const QByteArray& body)
{
    // Content-Length plus Connection: close makes a complete answer that ends when the server
    // closes.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

EncodedRequest getRequest(const QString& url)
{
    return { QUrl(url), QByteArrayLiteral("GET"), std::nullopt };
}

// The body, or "network error: <description>" when the request had no answer.
QString outcome(const RawHttpServer& server, qint64 maxBytes = maximumAnswerBytes)
{
    // maxBytes caps the accepted answer size; the default is the general answer limit.
    try {
        return QString::fromUtf8(runTask(BackendRequests::send(getRequest(server.url()), maxBytes)));
    } catch (const NetworkError& error) {
        return QStringLiteral("network error: ") + error.description();
    }
}

HomeContent catalogueOfSize(qsizetype bytes)
{
    // The title alone is bytes characters long, so the serialized catalogue is larger than bytes.
    StyleSection section { QStringLiteral("s"), QString(bytes, QLatin1Char('t')), QStringLiteral("d"), {} };
    return HomeContent { {}, { section }, {} };
}

} // namespace

TEST(HostileServerTest, AConnectionDroppedAtAnyPointIsANetworkErrorNeverAnAnswer)
{
    // The cases cover no reply at all, a partial status line, a head promising 100 bytes with none
    // sent, and a partial body.
    const struct {
        const char* point;
        QByteArray bytes;
    } cases[] = {
        { "before any byte", "" },
        { "inside the status line", "HTTP/1.1 20" },
        { "after the head", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n" },
        { "inside the body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"base64\":\"" },
    };
    // Not among them: a chunked body cut off, which Qt's HTTP layer reports as complete in some
    // runs; the partial JSON is then refused by the answer decoder instead.
    for (const auto& testCase : cases) {
        RawHttpServer server(testCase.bytes);
        testing::internal::CaptureStdout();
        const auto result = outcome(server);
        const auto printed = QString::fromStdString(testing::internal::GetCapturedStdout());
        // Each failure must also print exactly one execution error line.
        EXPECT_TRUE(result.startsWith(QStringLiteral("network error: ")))
            << testCase.point << ": " << result.toStdString();
        EXPECT_TRUE(printed.startsWith(QStringLiteral("Request execution error: "))) << testCase.point;
    }
    // A whole answer, closed right after, is an answer.
    RawHttpServer whole(answerWithBody("{}"));
    EXPECT_EQ(outcome(whole), QStringLiteral("{}"));
}

TEST(HostileServerTest, EveryHttpStatusHandsItsBodyToDecoding)
{
    const QByteArray body = R"({"error":"Not for you"})";
    for (const char* status :
        { "400 Bad Request", "401 Unauthorized", "403 Forbidden", "404 Not Found", "407 Proxy Authentication Required",
            "418 I'm a teapot", "500 Internal Server Error", "503 Service Unavailable" }) {
        RawHttpServer server("HTTP/1.1 " + QByteArray(status) + "\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        testing::internal::CaptureStdout();
        // Client and server error statuses still return their body unchanged, and the printed
        // output is discarded.
        EXPECT_EQ(outcome(server), QString::fromUtf8(body)) << status;
        testing::internal::GetCapturedStdout();
    }
}

TEST(HostileServerTest, ALongAnswerIsPrintedAsABoundedPrefixAndItsLength)
{
    // A body of 3 MiB plus two quote bytes; outcome returns all of it, but the printed line must
    // stay below 1200 characters and end with the byte count.
    const QByteArray body = "\"" + QByteArray(3 * 1024 * 1024, 'a') + "\"";
    RawHttpServer server(answerWithBody(body));
    testing::internal::CaptureStdout();
    EXPECT_EQ(outcome(server).size(), body.size());
    const auto printed = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_LT(printed.size(), 1200);
    EXPECT_TRUE(printed.startsWith(QStringLiteral("Request %1 done: Optional(\"\\\"aaa").arg(server.url())));
    EXPECT_TRUE(printed.endsWith(QStringLiteral("\")… (%1 bytes)\n").arg(body.size()))) << printed.toStdString();
}

TEST(HostileServerTest, ACutPrefixNeverSplitsACharacter)
{
    // Ends the first 1024 bytes in the middle of a three-byte character.
    const QByteArray body = QByteArray(1023, 'a') + "€" + QByteArray(100, 'b');
    EXPECT_EQ(BackendRequests::describedBody(body),
        QStringLiteral("Optional(\"%1\")… (%2 bytes)").arg(QString(1023, QLatin1Char('a'))).arg(body.size()));
}

TEST(HostileServerTest, AnOversizedCatalogueIsRefusedOnTheWireAndNeverStored)
{
    const QByteArray huge
        = "{\"slider\":[],\"ai_tools\":[],\"styles\":[],\"x\":\"" + QByteArray(maximumCatalogueBytes, 'x') + "\"}";
    RawHttpServer announced(answerWithBody(huge));
    EXPECT_EQ(outcome(announced, maximumCatalogueBytes),
        QStringLiteral("network error: The answer is larger than %1 bytes.").arg(maximumCatalogueBytes));
    RawHttpServer chunked("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(huge.size(), 16)
        + "\r\n" + huge + "\r\n0\r\n\r\n");
    EXPECT_EQ(outcome(chunked, maximumCatalogueBytes),
        QStringLiteral("network error: The answer is larger than %1 bytes.").arg(maximumCatalogueBytes));

    QString error;
    EXPECT_FALSE(decodedCatalogue(huge, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("larger than"))) << error.toStdString();

    auto userDefaults = std::make_shared<InMemoryUserDefaults>();
    Storage::setShared(std::make_shared<Storage>(userDefaults, HistoryFolder::dataFolder()));
    CatalogueStore store(QStringLiteral(":/default_styles.json"));
    testing::internal::CaptureStdout();
    // Storing refuses the oversized catalogue but keeps it in memory for this launch; the 10-byte
    // one below is stored.
    store.store(catalogueOfSize(maximumCatalogueBytes));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        QStringLiteral("Catalogue not stored: larger than %1 bytes\n").arg(maximumCatalogueBytes).toStdString());
    EXPECT_FALSE(Storage::shared()->storedValue<HomeContent>(StorageKey::homeContent)) << "never stored";
    EXPECT_EQ(store.sections().size(), 1u) << "kept for this launch";

    store.store(catalogueOfSize(10));
    EXPECT_TRUE(Storage::shared()->storedValue<HomeContent>(StorageKey::homeContent));
}
