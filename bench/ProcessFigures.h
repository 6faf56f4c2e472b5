#pragma once

#include <QtGlobal>

// The CPU time every thread of this process has used so far, in milliseconds.
double processCpuMilliseconds();

// The most memory this process has held resident so far, in bytes; -1 when unknown.
qint64 peakResidentBytes();
