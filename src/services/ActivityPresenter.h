#pragma once

class QQuickItem;

// Lays the dimmed activity overlay over the key window with a fade, and fades it out again.
class ActivityPresenter
{
public:
    ActivityPresenter() = delete;

    static void show();
    static void hide();

    static QQuickItem* currentOverlay();

    static constexpr double fadeDuration = 0.5;
    static constexpr double fadeDamping = 0.8;
};
