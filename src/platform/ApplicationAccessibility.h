#pragma once

// Makes screen readers read the application object as its display name with no description
// (Qt's own description is the path of the executable). Call before the first window shows.
void installApplicationAccessibility();
