#pragma once

#include <QLoggingCategory>

// The logging categories of the services, named "quendra.services.<area>".
Q_DECLARE_LOGGING_CATEGORY(lcDataBase)
Q_DECLARE_LOGGING_CATEGORY(lcPopup)
