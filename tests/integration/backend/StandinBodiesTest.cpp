#include "support/StandinBackend.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <string>

namespace
{

constexpr size_t mebibyte = 1024 * 1024;

// The most memory the stand-in process has held so far, in bytes.
qint64 peakMemory(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const auto match = QRegularExpression(QStringLiteral(R"(VmHWM:\s+(\d+) kB)")).match(status.readAll());
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : -1;
}

} // namespace

// A 1 GiB upload, with its length announced or in chunks, is refused without the stand-in
// holding it, and the stand-in keeps serving.
TEST(StandinBodies, AnOversizedBodyIsRefusedWithoutBeingKept)
{
    StandinBackend& backend = StandinBackend::shared();
    backend.reset();
    const std::string block(mebibyte, 'a');
    const size_t gigabyte = 1024 * mebibyte;

    for (const bool chunked : { false, true }) {
        SCOPED_TRACE(chunked ? "chunked" : "with its length");
        const qint64 peakBefore = peakMemory(backend.pid());
        ASSERT_GT(peakBefore, 0);
        httplib::Client client("127.0.0.1", backend.port());
        size_t sent = 0;
        const auto send = [&](size_t, httplib::DataSink& sink) {
            if (sent >= gigabyte) {
                sink.done();
                return true;
            }
            sent += block.size();
            return sink.write(block.data(), block.size());
        };
        const auto result = chunked
            ? client.Post("/3dbox/v2/generate", send, "application/x-www-form-urlencoded")
            : client.Post(
                "/3dbox/v2/generate", gigabyte,
                [&](size_t offset, size_t, httplib::DataSink& sink) { return send(offset, sink); },
                "application/x-www-form-urlencoded");
        // A chunked sender may see the connection end before it reads the answer.
        if (result || !chunked) {
            ASSERT_TRUE(result) << httplib::to_string(result.error());
            EXPECT_EQ(result->status, 413);
        }
        EXPECT_LT(peakMemory(backend.pid()) - peakBefore, qint64(256 * mebibyte)) << "the body was held in memory";
        EXPECT_TRUE(backend.requests().empty()) << "a refused body is not recorded";
    }
}

// Bodies up to 16 MiB are recorded whole; a longer one that is still accepted is answered as
// usual, and its record keeps the first 16 MiB and says how long it was.
TEST(StandinBodies, ALongBodyIsRecordedInPartAndMarked)
{
    StandinBackend& backend = StandinBackend::shared();
    httplib::Client client("127.0.0.1", backend.port());
    const struct {
        size_t padding;
        bool truncated;
    } cases[] = { { 100, false }, { 16 * mebibyte - 20, false }, { 20 * mebibyte, true } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.padding);
        backend.reset();
        const std::string body = "token=token&padding=" + std::string(entry.padding, 'x');
        const auto result = client.Post("/push", body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200) << "the whole body was read";

        const auto recorded = backend.lastRequest();
        const auto kept = recorded.at("body").get<std::string>();
        EXPECT_EQ(kept, body.substr(0, std::min(body.size(), 16 * mebibyte)));
        EXPECT_EQ(recorded.value("body_truncated", false), entry.truncated);
        if (entry.truncated)
            EXPECT_EQ(recorded.at("body_size").get<size_t>(), body.size());
        else
            EXPECT_FALSE(recorded.contains("body_size"));
    }
}
