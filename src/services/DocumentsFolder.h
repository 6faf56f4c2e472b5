#pragma once

#include <QString>

// Where the application keeps its data: <AppDataLocation>, or the folder a test set.
QString applicationDataFolder();
// Points the application's data at another folder (tests); an empty text restores the default.
void setApplicationDataFolder(const QString& folder);

// The documents folder: <application data>/Documents. Empty when there is no data location.
QString documentsFolder();
