/*
 * Defines the logging categories declared in the header for database and popup messages.
 */
#include "services/ServicesLogging.h"

Q_LOGGING_CATEGORY(lcDataBase, "quendra.services.database")
Q_LOGGING_CATEGORY(lcPopup, "quendra.services.popup")
