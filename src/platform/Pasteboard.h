#pragma once

#include <QImage>
#include <QString>

#include <QCoroTask>

#include <optional>

inline const QString pastedImageTooLargeText = QStringLiteral("The pasted image is too large to use.");

// The general pasteboard's image, read from the desktop clipboard: its picture, or else the
// first local file of a copied file list that is a readable image (file managers copy
// pictures that way). Encoded data and files are decoded off the main thread, on readers of
// their own; only regular files are read, opened without waiting. Absent when the clipboard
// holds no image; throws AppError with pastedImageTooLargeText when the only picture is too
// large to use.
QCoro::Task<std::optional<QImage>> pasteboardImage();
