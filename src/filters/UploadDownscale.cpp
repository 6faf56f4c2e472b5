/*
 * Shrinks an image by a factor chosen from its longer side measured in points, that is, pixels
 * over the device pixel ratio.
 */
#include "UploadDownscale.h"

#include <QPainter>

#include <cmath>

namespace {

double divisorFor(double longerSide)
{
    if (longerSide <= 1999)
        return 1.25;
    if (longerSide >= 2000 && longerSide <= 2999)
        return 1.5;
    if (longerSide >= 3000)
        return 2.0;
    return 1.0;
}

} // namespace

QImage filtersDownscaledForUpload(const QImage& image)
{
    const double scale = image.devicePixelRatio();
    const double width = image.width() / scale;
    const double height = image.height() / scale;
    const double longerSide = std::max(width, height);
    // Checked after measuring, so a null image is returned as given.
    if (image.isNull() || longerSide < 1000)
        return image;
    const double divisor = divisorFor(longerSide);
    // Example: 4000 × 3000 pixels at ratio 2 gives 2000 × 1500 points, divisor 1.5, and a 1333 ×
    // 1000 result.
    const QSize size(std::max(1, static_cast<int>(std::lround(width / divisor))),
                     std::max(1, static_cast<int>(std::lround(height / divisor))));
    QImage result = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The scaled size is already in points, so the result is marked scale 1.
    result.setDevicePixelRatio(1.0);
    return result;
}
