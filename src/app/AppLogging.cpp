/*
 * Defines the launch logging category that the header declares.
 */
#include "app/AppLogging.h"

Q_LOGGING_CATEGORY(lcLaunch, "quendra.app.launch")
