#pragma once

#include <QImage>

class QQuickItem;
class QSGNode;

// For an item's updatePaintNode: `image` drawn over the item's bounds as a texture (uploaded
// by the renderer, not here), made anew when `textureChanged` is set (which this clears) or
// when there is no node yet; `image` is not read otherwise, so the caller may have let it go.
// No node for a null image or an empty item.
QSGNode* updateImageNode(QSGNode* node, QQuickItem& item, const QImage& image, bool& textureChanged);
