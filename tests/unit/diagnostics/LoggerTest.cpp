/*
 * Checks that Logger turns each call into one entry for the shared SystemLog. The entry carries
 * the level, the application identifier from AppConfig, the category in upper case and a
 * placeholder for an absent message. It also checks that the Syslog writer marks the category and
 * hides private messages.
 */
#include "services/Logger.h"
#include "models/AppConfig.h"
#include "platform/SystemLog.h"
#include "support/doubles/RecordingSystemLog.h"

#include <gtest/gtest.h>

namespace
{

class LoggerTest : public ::testing::Test
{
protected:
    // Each test gets a fresh recording log as the shared one, cleared afterwards so no later test
    // writes into it.
    void SetUp() override { SystemLog::setShared(log); }
    void TearDown() override { SystemLog::setShared(nullptr); }

    std::shared_ptr<RecordingSystemLog> log = std::make_shared<RecordingSystemLog>();
};

TEST_F(LoggerTest, EntriesCarryLevelIdentifierUpperCaseCategoryAndAbsentMessageText)
{
    const auto identifier = AppConfig::shared()->string("applicationIdentifier");
    ASSERT_FALSE(identifier.isEmpty());

    Logger::log(QStringLiteral("opened"), false, LogCategory::app);
    // An absent message is written as "(null)" by log but as "null" by error, and the second
    // argument becomes the entry's private flag.
    Logger::log(std::nullopt, true, LogCategory::memorizing);
    Logger::error(std::nullopt, false, LogCategory::network);
    Logger::error(QStringLiteral("token abc"), true, LogCategory::auth);

    const QList<SystemLogEntry> expected = {
        { SystemLogLevel::standard, identifier, QStringLiteral("APP"), QStringLiteral("opened"), false },
        { SystemLogLevel::standard, identifier, QStringLiteral("MEMORIZING"), QStringLiteral("(null)"), true },
        { SystemLogLevel::error, identifier, QStringLiteral("NETWORK"), QStringLiteral("null"), false },
        { SystemLogLevel::error, identifier, QStringLiteral("AUTH"), QStringLiteral("token abc"), true },
    };
    EXPECT_EQ(log->entries(), expected);
}

TEST(Syslog, WritesTheCategoryAndRedactsPrivateMessages)
{
    const SystemLogEntry publicEntry { SystemLogLevel::error, QStringLiteral("app.quendra.tests"),
        QStringLiteral("NETWORK"), QStringLiteral("null"), false };
    auto privateEntry = publicEntry;
    privateEntry.message = QStringLiteral("secret-token-42");
    privateEntry.isPrivate = true;

    Syslog syslog(true);
    testing::internal::CaptureStderr();
    syslog.write(publicEntry);
    syslog.write(privateEntry);
    const auto written = QString::fromStdString(testing::internal::GetCapturedStderr());

    EXPECT_TRUE(written.contains(QStringLiteral("app.quendra.tests")));
    EXPECT_TRUE(written.contains(QStringLiteral("[NETWORK] null\n")));
    // Each line ends with the category in brackets and then the message, and a private message is
    // replaced by <private>.
    EXPECT_TRUE(written.contains(QStringLiteral("[NETWORK] <private>\n")));
    EXPECT_FALSE(written.contains(QStringLiteral("secret-token-42")));
}

} // namespace
