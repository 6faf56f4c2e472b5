#pragma once

#include <QLoggingCategory>

// The logging categories of the models, named "quendra.models.<area>".
Q_DECLARE_LOGGING_CATEGORY(lcConfig)
