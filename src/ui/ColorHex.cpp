/*
 * Treats undefined, null or a JavaScript null from QML as no code before calling colorFromHex.
 */
#include "ColorHex.h"

#include "models/ImageHelpers.h"

QColor ColorHex::color(const QVariant& hex, double opacity) const
{
    const bool absent = !hex.isValid() || hex.isNull() || hex.metaType().id() == QMetaType::Nullptr;
    return colorFromHex(absent ? std::nullopt : std::optional<QString>(hex.toString()), opacity);
}
