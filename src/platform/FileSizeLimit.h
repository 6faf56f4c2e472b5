#pragma once

// Makes a write past the process's file-size limit fail like any other write (EFBIG)
// instead of ending the process with SIGXFSZ, so the write's own error handling runs.
void treatFileSizeLimitAsWriteError();
