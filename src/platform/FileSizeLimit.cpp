/*
 * Ignores SIGXFSZ for the whole process, so an oversized write returns an error instead.
 */
#include "platform/FileSizeLimit.h"

#include <csignal>

void treatFileSizeLimitAsWriteError()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
