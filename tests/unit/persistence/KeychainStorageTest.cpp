/*
 * Tests KeychainStorage against an in-memory keychain and against a keychain that blocks until it
 * is released. Values are stored as JSON text, with the store's service as the service and the key
 * as the account, and a later write replaces an earlier one. Reads are QCoro coroutines that the
 * tests finish with waitFor. A missing item reads as absent and prints nothing, while a failed
 * read or an undecodable item prints exactly one line. With the blocking keychain, the tests check
 * four things: a read gives up after KeychainStorage::answerTimeout, the caller's event loop keeps
 * running meanwhile, later calls behind a stuck one fail or are dropped, and destroying the store
 * does not wait.
 */
#include "services/KeychainStorage.h"
#include "platform/Keychain.h"
#include "support/doubles/InMemoryKeychain.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace
{

// Every store here is built with this service and the tests read the keychain under it directly,
// so a read under any other service must find nothing.
const QString service = QStringLiteral("app.quendra.tests");

// A keychain whose calls hang until released, as over a bus that takes calls and never answers.
class HangingKeychain final : public Keychain
{
public:
    // Blocks before delegating, so a hung read never reaches m_items; once released it answers
    // with whatever the in-memory items hold at that moment.
    KeychainRead read(const QString& service, const QString& account) const override
    {
        waitWhileHanging();
        return m_items.read(service, account);
    }
    std::optional<QString> write(const QString& service, const QString& account, const QByteArray& data) override
    {
        waitWhileHanging();
        return m_items.write(service, account, data);
    }
    // Sets the flag under the mutex and wakes every waiter, so turning hanging off releases all
    // blocked calls at once; turning it on only holds calls that reach waitWhileHanging
    // afterwards.
    void setHanging(bool hanging)
    {
        const std::lock_guard lock(m_mutex);
        m_hanging = hanging;
        m_released.notify_all();
    }

private:
    void waitWhileHanging() const
    {
        std::unique_lock lock(m_mutex);
        // The predicate form rechecks the flag after each wake, so spurious wake-ups don't release
        // a call, and a call made while not hanging passes straight through.
        m_released.wait(lock, [this] { return !m_hanging; });
    }

    // Mutable because the const read has to lock and wait too.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_released;
    bool m_hanging = false;
    InMemoryKeychain m_items;
};

// The longest the calling thread's event loop went without running a 1 ms timer while
// `work` ran on it.
qint64 longestStall(const std::function<void()>& work)
{
    // Ticks only while the event loop runs; if work blocks the thread without spinning a loop, no
    // tick happens until it returns.
    QTimer meter;
    meter.setInterval(1);
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    // restart returns the milliseconds since the previous tick and starts the next interval, so
    // longest is the widest gap between ticks.
    QObject::connect(&meter, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    sinceTick.start();
    meter.start();
    work();
    // The gap after the last tick counts too, so a work that never let the loop run returns its
    // whole duration, for example 3000 for a 3000 ms block.
    return std::max(longest, sinceTick.elapsed());
}

TEST(KeychainStorage, ValuesAreStoredAsJsonUnderServiceAndAccountAndReplaced)
{
    const auto keychain = std::make_shared<InMemoryKeychain>();
    KeychainStorage storage(keychain, service);
    // The second write of 4 replaces the 3; storeValue returns without waiting for the keychain.
    storage.storeValue(3, QStringLiteral("generationCount"));
    storage.storeValue(4, QStringLiteral("generationCount"));
    storage.storeValue(true, QStringLiteral("ratePresented"));

    // The writes are made off this thread; reads through the store come after them.
    testing::internal::CaptureStdout();
    EXPECT_EQ(QCoro::waitFor(storage.storedValue<int>(QStringLiteral("generationCount"))), 4);
    EXPECT_EQ(QCoro::waitFor(storage.storedValue<bool>(QStringLiteral("ratePresented"))), true);
    // Successful reads print nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // The raw bytes are the JSON text of each value: the integer 4 becomes "4" and true becomes
    // "true".
    EXPECT_EQ(keychain->read(service, QStringLiteral("generationCount")).data, QByteArray("4"));
    EXPECT_EQ(keychain->read(service, QStringLiteral("ratePresented")).data, QByteArray("true"));
    EXPECT_FALSE(keychain->read(QStringLiteral("other"), QStringLiteral("ratePresented")).data);
}

TEST(KeychainStorage, MissingItemIsAbsentAndSilent)
{
    KeychainStorage storage(std::make_shared<InMemoryKeychain>(), service);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(QCoro::waitFor(storage.storedValue<bool>(QStringLiteral("ratePresented"))));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(KeychainStorage, FailedReadOrDecodePrintsOneLineAndIsAbsent)
{
    const auto keychain = std::make_shared<InMemoryKeychain>();
    KeychainStorage storage(keychain, service);
    // "5" is valid JSON but not a Boolean, and "not json" doesn't parse; each must read absent
    // with one printed line.
    keychain->write(service, QStringLiteral("ratePresented"), "5");
    keychain->write(service, QStringLiteral("generationCount"), "not json");

    // Runs one read, requires it to be absent with more than a bare newline printed, and returns
    // how many lines were printed.
    const auto printedLines = [](auto read) {
        testing::internal::CaptureStdout();
        const bool present = read().has_value();
        const auto output = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(present);
        EXPECT_GT(output.size(), 1u);
        return std::count(output.begin(), output.end(), '\n');
    };
    EXPECT_EQ(
        printedLines([&] { return QCoro::waitFor(storage.storedValue<bool>(QStringLiteral("ratePresented"))); }), 1);
    EXPECT_EQ(
        printedLines([&] { return QCoro::waitFor(storage.storedValue<int>(QStringLiteral("generationCount"))); }), 1);

    // When the keychain itself fails, the printed line is exactly the keychain's error text.
    keychain->failReadsWith(QStringLiteral("The keyring is locked"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(QCoro::waitFor(storage.storedValue<int>(QStringLiteral("generationCount"))));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "The keyring is locked\n");
}

TEST(KeychainStorage, AKeychainThatNeverAnswersCountsAsNoneWithoutHoldingTheCallerUp)
{
    const auto keychain = std::make_shared<HangingKeychain>();
    auto storage = std::make_unique<KeychainStorage>(keychain, service);
    // A write and read made before the keychain hangs confirm that 2 is stored.
    storage->storeValue(2, QStringLiteral("generationCount"));
    ASSERT_EQ(QCoro::waitFor(storage->storedValue<int>(QStringLiteral("generationCount"))), 2);
    keychain->setHanging(true);

    const auto timedRead = [&](qint64* elapsed) {
        QElapsedTimer clock;
        clock.start();
        testing::internal::CaptureStdout();
        const auto value = QCoro::waitFor(storage->storedValue<int>(QStringLiteral("generationCount")));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "The keychain did not answer in time\n");
        *elapsed = clock.elapsed();
        return value;
    };
    qint64 elapsed = 0;
    // The hung read runs inside longestStall, so both its own duration and the longest gap in the
    // caller's event loop are measured.
    const qint64 stall = longestStall([&] { EXPECT_FALSE(timedRead(&elapsed)); });
    // If answerTimeout were 2000 ms, the read would have to take at least 1800 ms and under 3000
    // ms.
    EXPECT_GE(elapsed, KeychainStorage::answerTimeout.count() * 9 / 10) << "a coarse timer may end 5% early";
    EXPECT_LT(elapsed, KeychainStorage::answerTimeout.count() + 1000);
    // A read that held the loop would stall it for the whole wait; a loaded machine may still
    // delay a tick by a scheduling slice or two, which says nothing about the read.
    EXPECT_LT(stall, KeychainStorage::answerTimeout.count() / 4)
        << "the caller's event loop ran on while the read waited";

    // Behind a call that hangs, reads fail at once and writes are dropped.
    EXPECT_FALSE(timedRead(&elapsed));
    // With the first call still stuck, this second read is answered within 200 ms instead of
    // waiting out another timeout.
    EXPECT_LT(elapsed, 200);
    // This write is dropped: after the release the stored value still reads 2, not 7.
    storage->storeValue(7, QStringLiteral("generationCount"));

    keychain->setHanging(false);
    // qWaitFor retries until the released keychain answers reads again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QCoro::waitFor(storage->storedValue<int>(QStringLiteral("generationCount"))) == 2; }));

    // A store whose keychain hangs goes without waiting for it.
    keychain->setHanging(true);
    // This write blocks behind the hanging keychain, yet the store is destroyed in under 200 ms.
    storage->storeValue(3, QStringLiteral("generationCount"));
    QElapsedTimer clock;
    clock.start();
    storage.reset();
    EXPECT_LT(clock.elapsed(), 200);
    // Releasing the keychain lets any call still blocked in waitWhileHanging return before the
    // test ends.
    keychain->setHanging(false);
}

} // namespace
