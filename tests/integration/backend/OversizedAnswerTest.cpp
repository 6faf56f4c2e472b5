// Answers and downloads far larger than any real result: refused at the cap, with the memory
// they took given back.
#include "models/AppError.h"
#include "models/ImageHelpers.h"
#include "services/API.h"
#include "services/GenerationAnswer.h"
#include "services/NetworkError.h"
#include "support/HttplibServer.h"
#include "support/TaskRunner.h"

#include <QFile>
#include <QTest>

#include <iostream>
#include <malloc.h>

#include <gtest/gtest.h>

namespace
{

constexpr size_t megabyte = 1024 * 1024;

// Resident and peak resident memory of this process, in megabytes.
struct Memory {
    double resident = 0;
    double peak = 0;
};

Memory memoryNow()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    Memory memory;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const auto kilobytes = [&line] { return line.simplified().split(' ').value(1).toDouble() / 1024; };
        if (line.startsWith("VmRSS:"))
            memory.resident = kilobytes();
        else if (line.startsWith("VmHWM:"))
            memory.peak = kilobytes();
    }
    return memory;
}

// Starts a new peak: the kernel sets it back to the resident size.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Streams `size` bytes that start with `head` and go on with `filler`, without holding them.
// Sent as they are: a compressed answer is capped by its compressed size.
void serveLarge(httplib::Response& response, size_t size, std::string head, char filler, bool announced)
{
    auto provider = [size, head, filler](size_t offset, httplib::DataSink& sink) {
        if (offset >= size) {
            sink.done();
            return true;
        }
        std::string chunk = offset == 0 ? head : std::string();
        chunk.resize(std::min<size_t>(64 * 1024, size - offset), filler);
        return sink.write(chunk.data(), chunk.size());
    };
    if (announced)
        response.set_content_provider(size, "application/octet-stream",
            [provider](size_t offset, size_t, httplib::DataSink& sink) { return provider(offset, sink); });
    else
        response.set_chunked_content_provider("application/octet-stream", provider);
}

class OversizedAnswerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const bool announced : { true, false }) {
            const std::string suffix = announced ? "" : "-chunked";
            server.server().Post("/answer" + suffix, [announced](const httplib::Request&, httplib::Response& response) {
                serveLarge(response, 100 * megabyte, R"({"base64":")", 'A', announced);
            });
            server.server().Get("/picture" + suffix, [announced](const httplib::Request&, httplib::Response& response) {
                serveLarge(response, 200 * megabyte, "\xFF\xD8\xFF", '\0', announced);
            });
        }
        server.start();
        // Warm up the network stack, so its first allocations are not counted.
        EXPECT_THROW(
            runTask(resultImage({ server.url(QStringLiteral("/none")), std::nullopt, std::nullopt })), std::exception);
    }

    HttplibServer server;
};

} // namespace

TEST_F(OversizedAnswerTest, AHugeAnswerOrDownloadIsRefusedAtTheCapAndItsMemoryGivenBack)
{
    const struct {
        const char* path;
        bool download;
    } cases[] = {
        { "/answer", false },
        { "/answer-chunked", false },
        { "/picture", true },
        { "/picture-chunked", true },
    };
    for (const auto& testCase : cases) {
        const QUrl url(server.url(QString::fromLatin1(testCase.path)));
        const Memory before = memoryNow();
        resetPeak();
        QString error;
        try {
            if (testCase.download)
                runTask(resultImage({ url.toString(), std::nullopt, std::nullopt }));
            else
                runTask(API::execute<GenerationResponse>(EncodedRequest { url, "POST", QByteArray("a=1") }));
        } catch (const NetworkError& refused) {
            error = refused.description();
        } catch (const std::exception& other) {
            error = QStringLiteral("not refused: ") + QString::fromUtf8(other.what());
        }
        const double untrimmed = memoryNow().resident;
        // The aborted reply and the network thread's buffers are freed a little later, and the
        // allocator keeps freed pages (mostly of the network thread's arena) until trimmed: what
        // is resident after trimming, once they are gone, is still in use. On two busy cores the
        // network thread may take seconds to let its buffers go.
        const bool givenBack = QTest::qWaitFor(
            [&] {
                malloc_trim(0);
                return memoryNow().resident - before.resident < 20;
            },
            15000);
        const Memory after = memoryNow();
        std::cout << testCase.path << ": resident " << before.resident << " MB before, peak " << after.peak << " MB, "
                  << untrimmed << " MB after (" << after.resident << " MB trimmed)\n";
        EXPECT_EQ(error, QStringLiteral("The answer is larger than %1 bytes.").arg(maximumAnswerBytes))
            << testCase.path;
        // The network thread reads on while the main thread learns of the cap: a few times the cap.
        EXPECT_LT(after.peak - before.resident, 300) << testCase.path << ": far from the whole answer";
        EXPECT_TRUE(givenBack) << testCase.path << ": " << after.resident - before.resident << " MB kept";
    }
}

TEST(ImageDecodingTest, APictureDeclaringAnAbsurdSizeIsRefusedBeforeDecoding)
{
    // A grey-scale header for 64 megapixels: within the decoder's own allocation limit.
    const QByteArray absurd = "P5\n8000 8000\n255\n" + QByteArray(1024, '\x80');
    const Memory before = memoryNow();
    resetPeak();
    EXPECT_TRUE(decodedImage(absurd).isNull());
    EXPECT_LT(memoryNow().peak - before.resident, 16) << "nothing of its size was allocated";

    const QByteArray fitting = "P5\n40 30\n255\n" + QByteArray(40 * 30, '\x80');
    EXPECT_EQ(decodedImage(fitting).size(), QSize(40, 30));
}
