#pragma once

// Binds the requests screens make of each other to the screens that answer them.
void bindScreenRequests();
