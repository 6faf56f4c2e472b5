#pragma once

#include <functional>

class QWindow;

// Calls `lost` once when the display server destroys the window's native window without a close
// request first (another client destroying it, as a window killer does): the window is gone for
// good then, as after a close, and the window lets go of its native one at once. Only X11
// reports it; elsewhere nothing is watched. The watch ends with the window.
void watchForNativeWindowLoss(QWindow* window, std::function<void()> lost);
