/*
 * Exercises the on-disk event queue and two parsers of server and stored content. The queue tests
 * append padded JSON events to a file in a temporary folder. They then check the count, the file
 * size, and what a second queue opened on the same file reads back. FileGrowthLimit is used to
 * make writes fail part way. The parser tests feed answers to refusedEventIndices and raw bytes to
 * storedDeviceId and compare the results with the expected ones.
 */
#include "platform/AnalyticsAnswers.h"
#include "platform/PersistentEventQueue.h"
#include "support/FileGrowthLimit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// The pad string adds the requested number of bytes on top of the small fixed fields, so each
// serialized event is a little larger than bytes.
nlohmann::json eventOfSize(int bytes, int number)
{
    return { { "event_type", "screen_view" }, { "n", number }, { "pad", std::string(std::size_t(bytes), 'p') } };
}

qint64 fileSize(const QString& path)
{
    return QFile(path).size();
}

} // namespace

TEST(EventQueueTest, TheQueueIsBoundedInBytesAndTheOldestGiveWay)
{
    QTemporaryDir folder;
    const auto file = folder.filePath(QStringLiteral("events.json"));
    constexpr qsizetype byteLimit = 4096;
    // The second argument stays at 1000 in every construction in this file, so only the byte limit
    // differs between them.
    PersistentEventQueue queue(file, 1000, byteLimit);
    for (int number = 0; number < 100; ++number)
        queue.append(eventOfSize(100, number));
    EXPECT_LT(queue.size(), 100);
    EXPECT_GT(queue.size(), 20);
    // The file may go over the byte limit by at most two bytes.
    EXPECT_LE(fileSize(file), byteLimit + 2);
    // If 35 events remain, the oldest kept must be number 65: the survivors are exactly the last
    // ones appended, with no gaps.
    EXPECT_EQ(queue.front(1).front()["n"], 100 - queue.size()) << "the newest are kept";

    const int before = queue.size();
    // The 5000 bytes of padding alone exceed the 4096-byte limit.
    queue.append(eventOfSize(5000, -1));
    EXPECT_EQ(queue.size(), before) << "an event larger than the whole queue is refused";
    EXPECT_NE(queue.front(before).back()["n"], -1);

    // Reopening the file shows that the trimmed queue was written out, not only held in memory.
    PersistentEventQueue reread(file, 1000, byteLimit);
    EXPECT_EQ(reread.size(), before);
}

TEST(EventQueueTest, AWriteThatFindsTheDiskFullKeepsTheQueueAsItWas)
{
    QTemporaryDir folder;
    const auto path = folder.filePath(QStringLiteral("events.json"));
    PersistentEventQueue queue(path, 1000, 1 << 20);
    for (int number = 0; number < 3; ++number)
        queue.append(eventOfSize(100, number));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        // The guard is scoped to this block, so the limit is lifted before the file is read back
        // below.
        const FileGrowthLimit full(rlim_t(before.size()));
        queue.append(eventOfSize(100, 3));
        queue.append(eventOfSize(500, 4));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "neither emptied nor cut short";
    // A fresh queue on the same path still reads the three events written before the limit.
    EXPECT_EQ(PersistentEventQueue(path, 1000, 1 << 20).size(), 3);
}

TEST(EventQueueTest, AFileLargerThanTheQueueCanBeIsIgnored)
{
    QTemporaryDir folder;
    const auto path = folder.filePath(QStringLiteral("events.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    nlohmann::json events = nlohmann::json::array();
    for (int number = 0; number < 100; ++number)
        events.push_back(eventOfSize(100, number));
    file.write(QByteArray::fromStdString(events.dump()));
    file.close();
    // One hundred events of over 100 bytes each cannot fit under 4096 bytes, so that queue starts
    // empty. The larger limit reads all 100 from the same file, which shows the file itself is
    // well formed.
    EXPECT_EQ(PersistentEventQueue(path, 1000, 4096).size(), 0);
    EXPECT_EQ(PersistentEventQueue(path, 1000, 1 << 20).size(), 100);
}

TEST(EventQueueTest, RefusedIndicesAreThoseInsideTheBatchEachOnce)
{
    const struct {
        const char* answer;
        std::vector<int> indices;
    } cases[] = {
        { R"({"events_with_invalid_fields":{"time":[4294967296, 1099511627776, -1, 2, 2]}})", { 2 } },
        { R"({"events_with_missing_fields":{"a":[3],"b":[3, 0]},"silenced_events":[1, 4]})", { 0, 1, 3 } },
        { R"({"silenced_events":[18446744073709551615, -9223372036854775808, 1.0, "1", null]})", {} },
        { R"({"silenced_events":{"0":0}})", {} },
        { R"([0, 1])", {} },
        { "not json", {} },
    };
    // With a batch of 4, the valid indices are 0 to 3. The cases show that out-of-range values,
    // negatives, non-integers, strings and null are dropped, that the answer's lists are merged,
    // and that the result is sorted with each index once, as {0, 1, 3} in the second case.
    for (const auto& testCase : cases)
        EXPECT_EQ(refusedEventIndices(testCase.answer, 4), testCase.indices) << testCase.answer;
}

TEST(EventQueueTest, OnlyAPlainIdentifierIsTakenAsTheStoredDeviceId)
{
    EXPECT_EQ(storedDeviceId("5b6e1a9c-1c9f-4f5e-9a51-3f1f2d0c1a77\n"),
        QStringLiteral("5b6e1a9c-1c9f-4f5e-9a51-3f1f2d0c1a77"));
    EXPECT_EQ(storedDeviceId("device_1.a"), QStringLiteral("device_1.a"));
    // The rejected inputs are: empty, whitespace only, bytes that are not text, an inner space, a
    // quote, and 129 characters.
    for (const QByteArray& malformed : { QByteArray(), QByteArray("  \n"), QByteArray("\xff\xfe\x00\x01", 4),
             QByteArray("two words"), QByteArray("id\"quote"), QByteArray(129, 'a') })
        EXPECT_FALSE(storedDeviceId(malformed)) << malformed.toHex().toStdString();
}
