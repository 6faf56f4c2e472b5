#pragma once

#include <QImage>
#include <QSize>

// A new, uninitialised image for large outputs (composites and filter renderings of camera
// photos). Its pixels sit in memory that the system may back with huge pages: touching 48 MB
// of fresh small pages costs more than drawing into them. Null when the memory cannot be had.
QImage allocateLargeImage(QSize size, QImage::Format format);
