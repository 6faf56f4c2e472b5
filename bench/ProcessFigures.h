#pragma once

#include <QtGlobal>

// The CPU time every thread of this process has used so far, in milliseconds.
double processCpuMilliseconds();

// The memory this process holds resident now, and the most it has held so far, in bytes; -1
// when unknown.
qint64 residentBytes();
qint64 peakResidentBytes();
