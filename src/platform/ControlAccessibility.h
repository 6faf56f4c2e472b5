#pragma once

// Makes screen readers hear a disabled control (a button, a switch, a text field) as disabled:
// Qt Quick reports every control as enabled. Call before the first window shows.
void installControlAccessibility();
