#include "platform/LargeAllocations.h"

#include <malloc.h>

namespace
{

constexpr int largeAllocationBytes = 256 * 1024;

} // namespace

void returnLargeAllocationsToTheSystem()
{
    // glibc raises its mapping threshold to the size of each large block freed, so later
    // pictures land in the arenas of the pool threads that made them, and those arenas keep the
    // freed pages: each photo flow left tens of megabytes resident. A fixed threshold stops that;
    // at a quarter megabyte it also takes in the pictures scaled for the screen and the encoders'
    // buffers, which pool threads make and free all the time.
    mallopt(M_MMAP_THRESHOLD, largeAllocationBytes);
}
