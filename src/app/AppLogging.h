#pragma once

#include <QLoggingCategory>

// The logging categories of start-up, named "quendra.app.<area>".
Q_DECLARE_LOGGING_CATEGORY(lcLaunch)
