#include "platform/LargeAllocations.h"

#include <QtConcurrent>

#include <cstdlib>

#include <unistd.h>

#include <gtest/gtest.h>

namespace
{

qint64 residentBytes()
{
    long total = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    const int read = std::fscanf(statm, "%ld %ld", &total, &resident);
    std::fclose(statm);
    return read == 2 ? qint64(resident) * sysconf(_SC_PAGESIZE) : -1;
}

// Writes every page of the block, so that all of it is resident.
void touch(char* block, size_t bytes)
{
    volatile char* pages = block;
    for (size_t at = 0; at < bytes; at += 4096)
        pages[at] = 1;
}

// How much resident memory freeing a block of `bytes` gives back, the block made and freed on a
// pool thread as the pictures are.
qint64 returnedByFreeing(size_t bytes)
{
    return QtConcurrent::run([bytes] {
        auto* block = static_cast<char*>(std::malloc(bytes));
        touch(block, bytes);
        const qint64 held = residentBytes();
        std::free(block);
        return held - residentBytes();
    }).result();
}

} // namespace

TEST(LargeAllocations, PicturesFreedOnPoolThreadsGoBackToTheSystem)
{
    returnLargeAllocationsToTheSystem();
    // A photo freed first: by itself glibc would raise its mapping threshold to its size.
    constexpr size_t photo = 12 << 20;
    auto* block = static_cast<char*>(std::malloc(photo));
    touch(block, photo);
    std::free(block);
    // The pool thread and its arena are made before anything is measured.
    QtConcurrent::run([] { std::free(std::malloc(64)); }).waitForFinished();
    ASSERT_GT(residentBytes(), 0);

    for (const size_t bytes : { size_t(256) << 10, size_t(600) << 10, size_t(3) << 20 })
        EXPECT_GE(returnedByFreeing(bytes), qint64(bytes) * 9 / 10) << bytes << " bytes";
}
