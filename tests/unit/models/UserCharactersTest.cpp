/*
 * Checks that firstCharacters counts user-perceived characters (grapheme clusters), not UTF-16
 * units or code points. It keeps at most count clusters and never splits one. Each case pairs a
 * text with the count wanted and the expected prefix, covering emoji sequences, flags, skin tones,
 * combining marks and jamo.
 */
#include "models/UserCharacters.h"

#include <gtest/gtest.h>

TEST(UserCharacters, CutsAtTheBoundaryOfWhatAReaderCountsAsOneCharacter)
{
    // Four people joined by zero-width joiners, eleven UTF-16 units in all, that must count as a
    // single character.
    const QString family = QStringLiteral("👨‍👩‍👧‍👦");
    const QString flag = QStringLiteral("🇫🇷");
    const QString thumb = QStringLiteral("👍🏽");
    const QString accented = QStringLiteral("e\u0301");
    const QString hangul = QStringLiteral("\u1112\u1161\u11AB"); // one syllable of three jamo
    // what labels the failing case through SCOPED_TRACE.
    const struct {
        const char* what;
        QString text;
        qsizetype count;
        QString expected;
    } cases[] = {
        { "ascii", QStringLiteral("a").repeated(31), 30, QStringLiteral("a").repeated(30) },
        { "single emoji", QStringLiteral("😀").repeated(31), 30, QStringLiteral("😀").repeated(30) },
        { "joined emoji", family.repeated(31), 30, family.repeated(30) },
        { "flags", flag.repeated(31), 30, flag.repeated(30) },
        { "skin tones", thumb.repeated(131), 130, thumb.repeated(130) },
        { "combining marks", accented.repeated(131), 130, accented.repeated(130) },
        { "jamo", hangul.repeated(3), 2, hangul.repeated(2) },
        { "mixed", QStringLiteral("ab") + family + QStringLiteral("c"), 3, QStringLiteral("ab") + family },
        { "spaces kept", QStringLiteral("  x  "), 30, QStringLiteral("  x  ") },
        { "exactly the count", QStringLiteral("b").repeated(30), 30, QStringLiteral("b").repeated(30) },
        { "shorter", QStringLiteral("short"), 30, QStringLiteral("short") },
        { "empty", QString(), 30, QString() },
        { "none wanted", QStringLiteral("abc"), 0, QString() },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        EXPECT_EQ(firstCharacters(entry.text, entry.count), entry.expected);
    }
}
