#pragma once

#include <QUrl>
#include <QVariantMap>

class QQuickItem;

// Builds an item from a QML file with the given initial (and required) properties, using the
// application's engine. The item is owned by C++. Creation failures stop the process: a view
// that cannot be built is a fault of the application package.
QQuickItem* createQmlItem(const QUrl& url, const QVariantMap& properties = {});

// Keeps the child as large as its parent without binding its position, so that it can slide.
void matchParentSize(QQuickItem* child);

// Pins all four edges of the child to its parent item.
void fillParent(QQuickItem* child);

// The URL of one of the platform layer's own QML files.
QUrl platformQmlUrl(const QString& fileName);
