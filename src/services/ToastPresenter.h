#pragma once

#include <QString>

// Shows a short-lived message over the window.
class ToastPresenter
{
public:
    virtual ~ToastPresenter() = default;

    // May be called from any thread.
    virtual void showToast(const QString& text, double seconds) = 0;
};
