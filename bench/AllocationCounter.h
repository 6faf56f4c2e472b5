#pragma once

#include <cstddef>

// Live heap bytes of this process, counted by replacing malloc and friends.
namespace allocations
{

std::ptrdiff_t liveBytes();
// Starts a new peak at the current live bytes; peakBytes() then reports the highest since.
void resetPeak();
std::ptrdiff_t peakBytes();

} // namespace allocations
