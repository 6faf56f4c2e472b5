/*
 * Builds images for named assets from a JSON catalogue in the resources, read once on first use
 * and kept for the process. Each entry is rendered either from its SVG file or by drawing its
 * emoji text in the colour emoji font. Both are sized by boundedSize and optionally recoloured by
 * painting the tint over the image's pixels. AssetImageProvider parses "name?tint=..." ids for QML
 * and Assets::source builds those URLs, so the two must agree on the query format.
 */
#include "AssetCatalogue.h"

#include "ui/UiLogging.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>
#include <QUrlQuery>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace
{

const QString catalogueFile = QStringLiteral(":/images/catalogue.json");
const QString imagesFolder = QStringLiteral(":/images/");
const QString emojiFamily = QStringLiteral("Noto Color Emoji");
// Natural side of an emoji asset in pixels; it is drawn at twice this.
constexpr int emojiSide = 96;
// Bounds what a caller can make us allocate.
constexpr int maximumSide = 4096;

struct Asset {
    QString svgFile;
    QString emoji;
};

// A missing catalogue ends the process. Malformed JSON, or an entry with neither "svg" nor
// "emoji", throws out of this function. An entry with "svg" ignores any "emoji" key.
QHash<QString, Asset> readCatalogue()
{
    QFile file(catalogueFile);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Missing image catalogue %s", qPrintable(catalogueFile));
    const auto json = nlohmann::json::parse(file.readAll().toStdString());
    QHash<QString, Asset> assets;
    for (const auto& [name, entry] : json.items()) {
        Asset asset;
        if (entry.contains("svg"))
            asset.svgFile = imagesFolder + QString::fromStdString(entry.at("svg").get<std::string>());
        else
            asset.emoji = QString::fromStdString(entry.at("emoji").get<std::string>());
        assets.insert(QString::fromStdString(name), asset);
    }
    return assets;
}

const QHash<QString, Asset>& catalogue()
{
    static const QHash<QString, Asset> assets = readCatalogue();
    return assets;
}

// Scales the natural size to the request with its aspect ratio kept. With both sides requested the
// larger factor wins, so the result covers the request: natural 24x12 and requested 48x48 give
// factors 2 and 4, so 4, and the result is 96x48. With no positive side the factor stays 1. It is
// then capped so the longer side is at most 4096, and each side is at least 1.
QSize boundedSize(QSize natural, QSize requested)
{
    // A drawing with no natural size takes the request itself, each side clamped to 1..4096; this
    // also avoids dividing by zero below.
    if (natural.isEmpty())
        return requested.expandedTo(QSize(1, 1)).boundedTo(QSize(maximumSide, maximumSide));
    const double widthFactor = double(requested.width()) / natural.width();
    const double heightFactor = double(requested.height()) / natural.height();
    double factor = 1.0;
    if (requested.width() > 0 && requested.height() > 0)
        factor = std::max(widthFactor, heightFactor);
    else if (requested.width() > 0)
        factor = widthFactor;
    else if (requested.height() > 0)
        factor = heightFactor;
    factor = std::min(factor, double(maximumSide) / std::max(natural.width(), natural.height()));
    return QSize(std::max(1, qRound(natural.width() * factor)), std::max(1, qRound(natural.height() * factor)));
}

QImage transparentImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage renderSvg(const QString& file, QSize requested)
{
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return {};
    // The renderer fills the whole image, so the drawing is scaled to the bounded size.
    QImage image = transparentImage(boundedSize(renderer.defaultSize(), requested));
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage renderEmoji(const QString& emoji, QSize requested)
{
    // The font's glyphs are bitmaps; drawing large and scaling down keeps them smooth.
    QImage canvas = transparentImage(QSize(emojiSide, emojiSide) * 2);
    QFont font(emojiFamily);
    // Pixel size 144 on the 192-pixel canvas, three quarters of its height.
    font.setPixelSize(canvas.height() * 3 / 4);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.drawText(canvas.rect(), Qt::AlignCenter, emoji);
    painter.end();
    // The request is measured against the 96x96 natural size: requested 48x0 gives factor 0.5 and
    // a 48x48 image. Ignoring the aspect ratio here changes nothing, as boundedSize already kept
    // it.
    return canvas.scaled(
        boundedSize(QSize(emojiSide, emojiSide), requested), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void applyTint(QImage& image, const QColor& tint)
{
    QPainter painter(&image);
    // SourceIn keeps each pixel's alpha and replaces its colour with the tint, so the shape
    // survives and the colour does not.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
}

} // namespace

QImage assetImage(const QString& name)
{
    return assetImage(name, QSize());
}

QImage assetImage(const QString& name, QSize requestedSize, const QColor& tint)
{
    const auto found = catalogue().constFind(name);
    if (found == catalogue().cend()) {
        qCWarning(lcAssets, "No image asset named \"%s\"", qPrintable(name));
        return {};
    }
    QImage image = found->svgFile.isEmpty() ? renderEmoji(found->emoji, requestedSize)
                                            : renderSvg(found->svgFile, requestedSize);
    // An invalid colour means no tint, and a null image is not painted on.
    if (tint.isValid() && !image.isNull())
        applyTint(image, tint);
    return image;
}

AssetImageProvider::AssetImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage AssetImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // Without a '?' indexOf gives -1, and left(-1) returns the whole id as the name.
    const auto queryStart = id.indexOf(u'?');
    const QString name = id.left(queryStart);
    QColor tint;
    if (queryStart >= 0) {
        const QUrlQuery query(id.mid(queryStart + 1));
        // The query carries the hex digits without '#', so it is put back; a missing or malformed
        // value gives an invalid colour, which means no tint.
        tint = QColor(u'#' + query.queryItemValue(QStringLiteral("tint")));
    }
    QImage image = assetImage(name, requestedSize, tint);
    if (size)
        *size = image.size();
    return image;
}

void registerAssetImageProvider(QQmlEngine& engine)
{
    engine.addImageProvider(assetProviderName, new AssetImageProvider);
}

QUrl Assets::source(const QString& name, const QColor& tint) const
{
    QUrl url(QStringLiteral("image://%1/%2").arg(assetProviderName, name));
    if (tint.isValid())
        url.setQuery(QStringLiteral("tint=") + tint.name(QColor::HexArgb).mid(1));
    return url;
}
