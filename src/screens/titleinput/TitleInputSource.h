#pragma once

#include <QString>

// The variant of the title input: what the figure is, and so which texts and which choice
// (cards for a box, colours for a toy, none for a car) the screen offers.
enum class TitleInputSource { box, car, toy };

// The variant for a style id: cars and the toy by their StyleKind, a box for everything else,
// ids that are no StyleKind included.
TitleInputSource titleInputSource(const QString& styleId);

struct TitleInputTexts {
    QString barTitle;
    QString heading;
    QString subtitle;
};

TitleInputTexts titleInputTexts(TitleInputSource source);
