/*
 * Defines the config logging category that the header declares.
 */
#include "models/ModelsLogging.h"

Q_LOGGING_CATEGORY(lcConfig, "quendra.models.config")
