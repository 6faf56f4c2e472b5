#pragma once

// Binds the requests screens make of each other to the screens that answer them.
class GenerationSession;

// `session` runs the generations of the screens it binds.
void bindScreenRequests(GenerationSession* session);
