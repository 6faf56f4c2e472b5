#pragma once

// Runs this program again with the same arguments on cores 0 and 1 alone (as `taskset -c 0,1`
// would), its output passed through, then lets the caller's own run on all cores go on. Each run
// is headed by its cores and the machine's load average. Inside the pinned run it only prints
// the heading. Returns false when the pinned run failed.
bool runOnTwoPinnedCoresFirst(char* argv[]);
