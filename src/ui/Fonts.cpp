#include "Fonts.h"

#include "ui/UiLogging.h"

#include <QFontDatabase>
#include <QResource>
#include <QtGlobal>

#include <array>
#include <cmath>

namespace
{

struct Face {
    const char16_t* name;
    const char16_t* resource;
    QFont::Weight weight;
};

constexpr std::array<Face, 5> faces { {
    { u"Onest-Regular", u":/fonts/Onest-Regular.ttf", QFont::Normal },
    { u"Onest-Medium", u":/fonts/Onest-Medium.ttf", QFont::Medium },
    { u"Onest-SemiBold", u":/fonts/Onest-SemiBold.ttf", QFont::DemiBold },
    { u"Onest-Bold", u":/fonts/Onest-Bold.ttf", QFont::Bold },
    { u"Onest-Black", u":/fonts/Onest-Black.ttf", QFont::Black },
} };

const QString onestFamily = QStringLiteral("Onest");

QFont::Weight weightOf(QStringView name)
{
    for (const auto& face : faces) {
        if (name == QStringView(face.name))
            return face.weight;
    }
    return QFont::Normal;
}

// The face's bytes where the resource holds them. Registered by file name, each face would be
// read into memory twice: once by the font database and again by the font engine.
QByteArray faceData(const QString& name)
{
    const QResource resource(name);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
}

bool registerFaces()
{
    bool allLoaded = true;
    for (const auto& face : faces) {
        const auto resource = QString::fromUtf16(face.resource);
        if (QFontDatabase::addApplicationFontFromData(faceData(resource)) < 0) {
            qCWarning(lcFonts).noquote() << "Could not load the font" << resource;
            allLoaded = false;
        }
    }
    return allLoaded;
}

} // namespace

bool loadApplicationFonts()
{
    static const bool loaded = registerFaces();
    return loaded;
}

QFont appFont(QStringView name, qreal size)
{
    QFont font(onestFamily);
    font.setWeight(weightOf(name));
    // Points here are logical pixels; QFont only has whole pixel sizes, so a fractional size goes
    // through the point size at the 96 dpi of Qt's logical pixels.
    if (size == std::floor(size) && size >= 1)
        font.setPixelSize(static_cast<int>(size));
    else if (size > 0)
        font.setPointSizeF(size * 72.0 / 96.0);
    return font;
}

QString Fonts::family() const
{
    return onestFamily;
}
