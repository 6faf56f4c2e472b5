/*
 * Defines the lcFilters category, used to log preset files that cannot be read.
 */
#include "screens/filter/FilterScreenLogging.h"

Q_LOGGING_CATEGORY(lcFilters, "quendra.filterscreen.presets")
