/*
 * Reports shader support from the graphics API the scene graph runs on.
 */
#include "Shaders.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

bool Shaders::available()
{
    const auto api = QQuickWindow::graphicsApi();
    return api != QSGRendererInterface::Software && api != QSGRendererInterface::Unknown;
}
