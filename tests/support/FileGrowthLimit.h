#pragma once

#include "platform/FileSizeLimit.h"

#include <sys/resource.h>

#include <cstdlib>

// No file of this process may grow past `bytes` while it lives, as on a disk with only that
// much room left: such writes fail (EFBIG) instead of ending the process.
class FileGrowthLimit
{
public:
    explicit FileGrowthLimit(rlim_t bytes)
    {
        treatFileSizeLimitAsWriteError();
        if (getrlimit(RLIMIT_FSIZE, &m_before) != 0)
            std::abort();
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        if (setrlimit(RLIMIT_FSIZE, &limited) != 0)
            std::abort();
    }
    ~FileGrowthLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }
    FileGrowthLimit(const FileGrowthLimit&) = delete;
    FileGrowthLimit& operator=(const FileGrowthLimit&) = delete;

private:
    rlimit m_before {};
};
