/*
 * Picks the title input variant for a style id and supplies the three texts for each variant.
 */
#include "TitleInputSource.h"

#include "models/Catalogue.h"
#include "models/RawValue.h"

TitleInputSource titleInputSource(const QString& styleId)
{
    const std::optional<StyleKind> kind = fromRawValue<StyleKind>(styleId);
    // An id that is no StyleKind falls back to a box.
    if (!kind)
        return TitleInputSource::box;
    switch (*kind) {
    case StyleKind::fireWheels:
    case StyleKind::jdm:
    case StyleKind::collectionCar:
        return TitleInputSource::car;
    case StyleKind::monster:
        return TitleInputSource::toy;
    // Every other StyleKind is a box.
    default:
        return TitleInputSource::box;
    }
}

TitleInputTexts titleInputTexts(TitleInputSource source)
{
    // Only the toy asks for a nickname.
    if (source == TitleInputSource::toy) {
        return { QStringLiteral("Toy"), QStringLiteral("What should we call your Toy?"),
            QStringLiteral("Give your Toy a special nickname") };
    }
    // Car and box differ only in the bar title; both ask for the box text.
    return { source == TitleInputSource::car ? QStringLiteral("Car") : QStringLiteral("Box"),
        QStringLiteral("What should we write on your box?"),
        QStringLiteral("This will go on your box — make it yours") };
}
