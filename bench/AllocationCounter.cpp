/*
 * Counts the heap bytes this process holds by replacing malloc, calloc, realloc and free with
 * wrappers that forward to glibc's own entry points and update two shared atomics: the live bytes
 * and their highest value. Each block counts its usable size from malloc_usable_size, not the size
 * requested.
 */
#include "AllocationCounter.h"

#include <malloc.h>

#include <atomic>

extern "C" {
// glibc's internal allocators, so the replacements below forward without calling themselves.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);
}

namespace
{

std::atomic<std::ptrdiff_t> live { 0 };
std::atomic<std::ptrdiff_t> peak { 0 };

void added(void* pointer)
{
    if (!pointer)
        return;
    const auto size = static_cast<std::ptrdiff_t>(malloc_usable_size(pointer));
    const auto now = live.fetch_add(size) + size;
    auto highest = peak.load();
    // A failed exchange reloads highest, so the loop ends once peak already holds a larger value
    // from another thread.
    while (now > highest && !peak.compare_exchange_weak(highest, now)) { }
}

void removed(void* pointer)
{
    if (pointer)
        live.fetch_sub(static_cast<std::ptrdiff_t>(malloc_usable_size(pointer)));
}

} // namespace

extern "C" {

void* malloc(size_t size)
{
    void* pointer = __libc_malloc(size);
    added(pointer);
    return pointer;
}

void* calloc(size_t count, size_t size)
{
    void* pointer = __libc_calloc(count, size);
    added(pointer);
    return pointer;
}

void* realloc(void* pointer, size_t size)
{
    // Measured before the call, since the old block may be freed by it.
    const auto oldSize = pointer ? static_cast<std::ptrdiff_t>(malloc_usable_size(pointer)) : 0;
    void* moved = __libc_realloc(pointer, size);
    if (!moved)
        return moved; // the old block is untouched (or was freed by a zero size)
    // Counted as a new block first: a move keeps both alive for a moment.
    added(moved);
    live.fetch_sub(oldSize);
    return moved;
}

void free(void* pointer)
{
    removed(pointer);
    __libc_free(pointer);
}

} // extern "C"

namespace allocations
{

std::ptrdiff_t liveBytes()
{
    return live.load();
}

void resetPeak()
{
    peak.store(live.load());
}

std::ptrdiff_t peakBytes()
{
    return peak.load();
}

} // namespace allocations
