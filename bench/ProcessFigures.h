#pragma once

// The CPU time every thread of this process has used so far, in milliseconds.
double processCpuMilliseconds();
