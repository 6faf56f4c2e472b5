/*
 * Checks runDetached. A task it starts runs on without being awaited. An exception escaping the
 * task, before or after its first suspension, is logged as one warning, with the message of a
 * std::exception or a generic text for anything else.
 */
#include "platform/DetachedTask.h"
#include "support/TestSupport.h"

#include <QTest>

#include <QCoroTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace
{

using namespace std::chrono_literals;

QCoro::Task<> failing(bool suspendFirst, bool standardException)
{
    if (suspendFirst) {
        // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
        QCoro::Task<> pause = QCoro::sleepFor(10ms);
        co_await pause;
    }
    if (standardException)
        throw std::runtime_error("disk is full");
    // Not a std::exception, so only the generic warning can describe it.
    throw 42;
}

QCoro::Task<int> finishing(bool* finished)
{
    QCoro::Task<> pause = QCoro::sleepFor(10ms);
    co_await pause;
    *finished = true;
    co_return 7;
}

TEST(RunDetached, LogsAnExceptionThatEscapesTheTask)
{
    struct Case {
        bool suspendFirst;
        bool standardException;
        QString logged;
    };
    const Case cases[] = {
        { false, true, QStringLiteral("A background task failed: disk is full") },
        { true, true, QStringLiteral("A background task failed: disk is full") },
        { true, false, QStringLiteral("A background task failed with an unknown exception") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suspendFirst ? "after a suspension" : "before any suspension");
        WarningCollector warnings;
        runDetached(failing(c.suspendFirst, c.standardException));
        // Waits up to two seconds for the warning, which after a suspension arrives only once the
        // event loop has run the task.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !warnings.messages().isEmpty(); }, 2000));
        EXPECT_EQ(warnings.messages(), QStringList { c.logged });
    }
}

TEST(RunDetached, RunsATaskToItsEndWithoutLogging)
{
    WarningCollector warnings;
    bool finished = false;
    runDetached(finishing(&finished));
    // runDetached returns while the task is still in its pause.
    EXPECT_FALSE(finished);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 2000));
    // A short extra wait catches any warning logged after the task finished.
    QTest::qWait(20);
    EXPECT_TRUE(warnings.messages().isEmpty());
}

} // namespace
