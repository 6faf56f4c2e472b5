#pragma once

#include <QLoggingCategory>

// The logging categories of the filter screen, named "quendra.filterscreen.<area>".
Q_DECLARE_LOGGING_CATEGORY(lcFilters)
