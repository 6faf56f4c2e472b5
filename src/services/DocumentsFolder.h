#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where the application keeps its data: <AppDataLocation>, or the folder a test set.
QString applicationDataFolder();
// Points the application's data at another folder (tests); an empty text restores the default.
void setApplicationDataFolder(const QString& folder);

// The documents folder: <application data>/Documents. Empty when there is no data location.
QString documentsFolder();

// The JPEG file of a result: <documents>/<fileName>.jpg. Absent when the name would lead
// outside the documents folder (a separator, "." or "..") or there is no documents folder.
std::optional<QString> resultFilePath(const QString& fileName);

// The bytes of a result's file; empty when there is none, or when it is a link or anything
// but a regular file (a link could lead the picture's readers anywhere on the disk).
QByteArray readResultFile(const QString& fileName);
