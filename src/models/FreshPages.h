#pragma once

#include <QtGlobal>

// Maps in the pages of a newly allocated buffer of `size` bytes at `data` with one call, before
// it is written: large buffers get fresh pages of their own (see returnLargeAllocationsToTheSystem),
// and a megabyte of them otherwise takes a page fault for each 4 KB written.
void mapInForWriting(char* data, qsizetype size);
