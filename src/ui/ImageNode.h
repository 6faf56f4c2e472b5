#pragma once

#include <QImage>

class QQuickItem;
class QSGNode;

// For an item's updatePaintNode: `image` drawn over the item's bounds as a texture (uploaded
// by the renderer, not here), made anew when `textureChanged` is set (which this clears); no
// node for a null image or an empty item.
QSGNode* updateImageNode(QSGNode* node, QQuickItem& item, const QImage& image, bool& textureChanged);
