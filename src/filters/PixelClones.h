#pragma once

// GCC builds the per-pixel code three times on x86-64, for AVX-512 machines (16 lanes and mask
// registers instead of blends), for AVX2 machines and for the baseline, and picks one at load
// time. Without contraction to FMA both give the same results.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define PIXEL_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define PIXEL_CLONES
#endif
