#pragma once

#include <QImage>

// Local stand-in for the shared downscaledForUpload helper of the services library: the
// longer side L in points decides the divisor (under 1000: unchanged; up to 1999: 1.25;
// 2000–2999: 1.5; from 3000: 2); the result is drawn at scale 1.
QImage filtersDownscaledForUpload(const QImage& image);
