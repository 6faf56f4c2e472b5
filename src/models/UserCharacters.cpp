/*
 * Cuts text after a number of grapheme clusters by walking boundaries. A count of zero or less
 * gives an empty string, and text with fewer clusters comes back whole.
 */
#include "models/UserCharacters.h"

#include <QTextBoundaryFinder>

QString firstCharacters(const QString& text, qsizetype count)
{
    if (count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    // Each boundary found ends one more cluster, so for "ab" and a count of 2 the second boundary,
    // at 2, gives left(2).
    for (qsizetype position = finder.toNextBoundary(); position != -1; position = finder.toNextBoundary()) {
        if (++characters == count)
            return text.left(position);
    }
    return text;
}
