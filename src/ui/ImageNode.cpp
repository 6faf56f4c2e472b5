/*
 * Builds or refreshes the texture-backed node for an item's updatePaintNode, and keeps the
 * existing texture unless the caller's flag asks for a new one.
 */
#include "ImageNode.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>

QSGNode* updateImageNode(QSGNode* node, QQuickItem& item, const QImage& image, bool& textureChanged)
{
    const bool keepsTexture = node && !textureChanged;
    if ((!keepsTexture && image.isNull()) || item.width() <= 0 || item.height() <= 0) {
        delete node;
        return nullptr;
    }
    auto* imageNode = static_cast<QSGImageNode*>(node);
    if (!imageNode) {
        imageNode = item.window()->createImageNode();
        // The node owns its texture and deletes it when the node is destroyed.
        imageNode->setOwnsTexture(true);
        imageNode->setFiltering(QSGTexture::Linear);
        // A new node starts without a texture, so one is made even when the caller's flag was
        // clear.
        textureChanged = true;
    }
    if (textureChanged) {
        imageNode->setTexture(item.window()->createTextureFromImage(image));
        textureChanged = false;
    }
    imageNode->setRect(item.boundingRect());
    return imageNode;
}
