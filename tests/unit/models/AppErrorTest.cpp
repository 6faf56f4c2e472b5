/*
 * Pins the user-visible text of each AppError factory, both through localizedDescription and
 * through what(), and the free localizedDescription for any std::exception.
 */
#include "models/AppError.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(AppError, MessagesAreTheUserVisibleTexts)
{
    const std::pair<AppError, const char*> cases[] = {
        { AppError::custom(QStringLiteral("Backend says no")), "Backend says no" },
        { AppError::custom(QString()), "" },
        { AppError::general(), "Something went wrong. Try again later." },
        { AppError::imageToBase64(), "Unsupported image format. Check the image and try again." },
        { AppError::deleteVideoRemote(), "Failed to delete video" },
        { AppError::deleteVideoNoURL(), "Video to delete not found. Probably its already deleted." },
        { AppError::saveVideo(), "Failed to save video" },
    };
    for (const auto& [error, message] : cases) {
        EXPECT_EQ(error.localizedDescription(), QString::fromUtf8(message));
        // what() must give the same text as the description, and custom(QString()) gives an empty
        // string.
        EXPECT_STREQ(error.what(), message);
    }
}

TEST(AppError, LocalizedDescriptionOfAnyError)
{
    try {
        throw AppError::general();
    } catch (const std::exception& error) {
        // The error is caught as its std::exception base, yet the AppError text still comes
        // through.
        EXPECT_EQ(localizedDescription(error), QStringLiteral("Something went wrong. Try again later."));
    }
    // Other exceptions give their what() text unchanged.
    EXPECT_EQ(localizedDescription(std::runtime_error("Connection refused")), QStringLiteral("Connection refused"));
}
