#pragma once

#include <QLoggingCategory>

// The logging categories of the shared views, named "quendra.ui.<area>".
Q_DECLARE_LOGGING_CATEGORY(lcAssets)
Q_DECLARE_LOGGING_CATEGORY(lcFonts)
