#pragma once

#include "services/DataBase.h"

// Binds the requests screens make of each other to the screens that answer them.
class GenerationSession;

// `session` runs the generations of the screens it binds; the history screen lists `history`.
void bindScreenRequests(GenerationSession* session, const DataBase& history);
