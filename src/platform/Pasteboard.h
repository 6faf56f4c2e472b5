#pragma once

#include <QImage>

#include <QCoroTask>

#include <optional>

// The general pasteboard's image, read from the desktop clipboard: its picture, or else the
// first local file of a copied file list that is a readable image (file managers copy
// pictures that way). Encoded data and files are decoded off the main thread. Absent when the
// clipboard holds no image.
QCoro::Task<std::optional<QImage>> pasteboardImage();
