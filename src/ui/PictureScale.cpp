/*
 * Gives the scale factor that makes a picture cover an area, or fit inside it.
 */
#include "PictureScale.h"

#include <algorithm>

namespace
{

bool hasSize(const QSizeF& picture)
{
    return picture.width() > 0 && picture.height() > 0;
}

} // namespace

qreal PictureScale::fill(const QSizeF& area, const QSizeF& picture)
{
    // Example: an area of 200×100 and a picture of 100×100 give fill 2 and fit 1.
    return hasSize(picture) ? std::max(area.width() / picture.width(), area.height() / picture.height()) : 0;
}

qreal PictureScale::fit(const QSizeF& area, const QSizeF& picture)
{
    return hasSize(picture) ? std::min(area.width() / picture.width(), area.height() / picture.height()) : 0;
}
