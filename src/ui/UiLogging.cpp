/*
 * Defines the two logging categories the header declares, under their names.
 */
#include "ui/UiLogging.h"

Q_LOGGING_CATEGORY(lcAssets, "quendra.ui.assets")
Q_LOGGING_CATEGORY(lcFonts, "quendra.ui.fonts")
