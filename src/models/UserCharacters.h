#pragma once

#include <QString>

// The first `count` characters of `text` as a reader sees them (grapheme clusters): a cut
// never splits an emoji sequence, a flag or a letter from its combining marks.
QString firstCharacters(const QString& text, qsizetype count);
