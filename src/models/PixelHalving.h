#pragma once

#include <QImage>

// Writes `count` 32-bit pixels, each the mean of a 2 x 2 block of the two rows below it, every
// byte rounded half up: an exact halving of RGB32 or premultiplied ARGB32 pixels as stored.
void halveRows(const quint32* top, const quint32* bottom, quint32* out, int count);

// Whether halveRows() gives the exact halving of pixels in this format: alpha that is not
// premultiplied would need weighting by it.
bool halvesAsStored(QImage::Format format);
