/*
 * Checks that a default factory installed on a SharedSlot runs only at the first get, that later
 * gets return the same instance, and that set replaces it. It also checks that reading a slot with
 * nothing installed aborts the process.
 */
#include "models/SharedSlot.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

struct Service {
    explicit Service(int madeBy)
        : madeBy(madeBy)
    {
    }
    int madeBy;
};

TEST(SharedSlot, InstalledDefaultIsMadeAtFirstReadAndComesBackAfterAReplacementIsCleared)
{
    SharedSlot<Service> slot;
    int made = 0;
    slot.installDefault([&made] { return std::make_shared<Service>(++made); });
    EXPECT_EQ(made, 0) << "installing makes nothing yet";

    const auto first = slot.get();
    EXPECT_EQ(first->madeBy, 1);
    EXPECT_EQ(slot.get(), first) << "one instance for every reader";

    const auto standIn = std::make_shared<Service>(0);
    slot.set(standIn);
    EXPECT_EQ(slot.get(), standIn);
    EXPECT_EQ(first.use_count(), 1) << "the replaced instance is no longer held by the slot";

    // Clearing the replacement makes the next get call the factory again, so made goes from 1 to 2
    // instead of the first instance returning.
    slot.set(nullptr);
    EXPECT_EQ(slot.get()->madeBy, 2);
}

TEST(SharedSlot, ReadingAServiceThatStartUpNeverInstalledEndsTheProcess)
{
    // The threadsafe style re-executes the test binary for the dying child, so the abort is
    // checked apart from this process's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(SharedSlot<Service>().get(), "read before start-up installed it");
}

} // namespace
