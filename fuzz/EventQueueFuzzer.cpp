// Feeds arbitrary bytes as the analytics event-queue file and as the device id file; the queue
// must stay within its limits through appends and removals.
#include "FuzzSupport.h"

#include "platform/AnalyticsAnswers.h"
#include "platform/PersistentEventQueue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ensureApplication();
    silenceApplicationLogging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto bytes = fuzzBytes(data, size);
    if (const auto id = storedDeviceId(bytes)) {
        FUZZ_EXPECT(!id->isEmpty() && id->size() <= 128);
        FUZZ_EXPECT(storedDeviceId(id->toLatin1()) == id);
    }

    static const QString queueFile = scratchFile(QStringLiteral("events.json"));
    writeFile(queueFile, bytes);
    constexpr int limit = 8;
    constexpr qsizetype byteLimit = 2048;
    PersistentEventQueue queue(queueFile, limit, byteLimit);
    FUZZ_EXPECT(queue.size() <= limit);
    for (const auto& event : queue.front(limit))
        FUZZ_EXPECT(event.is_object());
    queue.append({ { "event_type", "probe" } });
    queue.removeAt({ 0, -1, 1 << 30, queue.size() - 1 });
    PersistentEventQueue reread(queueFile, limit, byteLimit);
    FUZZ_EXPECT(reread.size() == queue.size());
    return 0;
}
