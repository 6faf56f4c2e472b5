#pragma once

#include "services/DataBase.h"

// The application's data folder: <AppDataLocation> of the named application.
DataFolder standardDataFolder();

// Installs how the application makes each shared service that has more than one
// implementation or keeps files: the desktop's own here, stand-ins in tests, which replace them
// through the same slots afterwards. Each instance is made at its first use. Call once, after the
// application object is named and before anything reads a service; what keeps files keeps them
// in `history` and its folder.
void installServices(const DataBase& history);
