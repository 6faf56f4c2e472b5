#include "models/FreshPages.h"

#include <sys/mman.h>
#include <unistd.h>

void mapInForWriting(char* data, qsizetype size)
{
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    const quintptr first = reinterpret_cast<quintptr>(data) & ~(page - 1);
    const quintptr end = reinterpret_cast<quintptr>(data) + static_cast<quintptr>(size);
    // Older kernels refuse the advice; the pages then come one fault at a time.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}
