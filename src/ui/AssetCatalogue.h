#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

// The application's image assets, found by name in resources/images/catalogue.json: each is
// either an SVG drawing or a pictogram of the colour emoji font. Icons drawn in white are
// template images: a tint replaces their colour and keeps their shape.

// The image of the asset `name` at its natural size; a null image (and a console warning) when
// the package has no such asset.
QImage assetImage(const QString& name);

// The same at `requestedSize` (a side of 0 or less follows the other with the aspect ratio kept;
// with both, the image covers the size with its aspect ratio kept), tinted when `tint` is valid.
QImage assetImage(const QString& name, QSize requestedSize, const QColor& tint = QColor());

// Serves "image://asset/<name>" and "image://asset/<name>?tint=<AARRGGBB>" to QML.
class AssetImageProvider : public QQuickImageProvider
{
public:
    AssetImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

inline const QString assetProviderName = QStringLiteral("asset");

// Installs the provider under "asset" (the engine takes ownership).
void registerAssetImageProvider(QQmlEngine& engine);

// QML access to asset URLs: Image { source: Assets.source("star", Colors.app) }.
class Assets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QUrl source(const QString& name, const QColor& tint = QColor()) const;
};
