#include "Colors.h"

#include <QtGlobal>

#include <array>
#include <utility>

namespace
{

// A dark theme: "app"/"app3" are the ends of the accent gradient, "bg" the base under
// translucent surfaces, the "w" colours white at the given percentage for rims and text.
constexpr std::array<std::pair<const char16_t*, QRgb>, 12> colorTable { {
    { u"app", qRgba(0x8B, 0x5C, 0xFF, 0xFF) },
    { u"app2", qRgba(0xFF, 0x6A, 0x9B, 0xFF) },
    { u"app3", qRgba(0x3F, 0xC3, 0xFF, 0xFF) },
    { u"bg", qRgba(0x0D, 0x0D, 0x12, 0xFF) },
    { u"bg2", qRgba(0x18, 0x18, 0x20, 0xFF) },
    { u"bg3", qRgba(0x23, 0x23, 0x2D, 0xFF) },
    { u"grey06", qRgba(0x1A, 0x1A, 0x1F, 0xFF) },
    { u"grey20", qRgba(0x33, 0x33, 0x3A, 0xFF) },
    { u"w05", qRgba(0xFF, 0xFF, 0xFF, 0x0D) },
    { u"w12", qRgba(0xFF, 0xFF, 0xFF, 0x1F) },
    { u"w25", qRgba(0xFF, 0xFF, 0xFF, 0x40) },
    { u"w40", qRgba(0xFF, 0xFF, 0xFF, 0x66) },
} };

} // namespace

QColor namedColor(ColorName name)
{
    return QColor::fromRgba(colorTable.at(static_cast<std::size_t>(name)).second);
}

QColor namedColor(QStringView name)
{
    for (const auto& [assetName, rgba] : colorTable) {
        if (name == QStringView(assetName))
            return QColor::fromRgba(rgba);
    }
    qFatal("Missing colour asset: %s", qPrintable(name.toString()));
}
