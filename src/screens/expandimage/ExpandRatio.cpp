/*
 * Maps each expansion ratio to its raw text and to the name of its card icon.
 */
#include "ExpandRatio.h"

QString rawValue(ExpandRatio ratio)
{
    switch (ratio) {
    case ExpandRatio::ratio1x1:
        return QStringLiteral("1:1");
    case ExpandRatio::ratio2x3:
        return QStringLiteral("2:3");
    case ExpandRatio::ratio3x2:
        return QStringLiteral("3:2");
    case ExpandRatio::ratio3x4:
        return QStringLiteral("3:4");
    case ExpandRatio::ratio4x3:
        return QStringLiteral("4:3");
    case ExpandRatio::ratio16x9:
        return QStringLiteral("16:9");
    case ExpandRatio::ratio9x16:
        return QStringLiteral("9:16");
    }
    // Reached only for a value outside the listed enumerators, which then gets an empty string.
    return {};
}

QString assetName(ExpandRatio ratio)
{
    // For example, ratio3x4 gives "exapnd.3:4".
    return QStringLiteral("exapnd.") + rawValue(ratio);
}
