#pragma once

#include <string_view>

// Strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF, no
// truncated sequences.
bool isValidUtf8(std::string_view bytes);
