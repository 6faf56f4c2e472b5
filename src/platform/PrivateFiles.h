#pragma once

#include <QFileDevice>
#include <QString>

// What the application keeps about its user (history, results, settings, identifiers, queued
// events) is readable by that user alone: folders 0700, files 0600. Files and folders of
// earlier versions are narrowed to the same modes when they are next written.

// Makes the folder and any missing parent owner-only, each level created so from the start;
// an existing folder is narrowed. False when there is no such folder afterwards; a mode the
// file system does not keep is only logged.
bool makePrivateFolder(const QString& path);

// Opens `file` (a QFile or QSaveFile) as an owner-only file in a private folder; false when it
// cannot be opened.
bool openPrivateFile(QFileDevice& file, QIODevice::OpenMode mode);

// Creates an empty owner-only file when there is none, or narrows the one there, keeping its
// content: for files that another library writes (SQLite, QSettings), which keep the mode.
bool makePrivateFile(const QString& path);
