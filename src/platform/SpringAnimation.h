#pragma once

#include <QPointer>
#include <QVariantAnimation>

#include <functional>

// Progress (0…1 in, 0…1 out, may pass 1 when under-damped) of a spring released at rest that
// settles within the normalised duration. A damping ratio of 1 never overshoots.
double springProgress(double time, double dampingRatio);

// A 0→1 progress animation shaped like a damped spring. `apply` receives each progress value,
// the first one (0) at once; `completed` runs only when the animation reaches its end, not when
// it is stopped elsewhere. The animation belongs to `owner` and deletes itself when done.
QPointer<QVariantAnimation> animateSpring(QObject* owner, double durationSeconds, double dampingRatio,
    std::function<void(double)> apply, std::function<void()> completed = {});

// Linear blend of two values by a progress.
inline double interpolate(double from, double to, double progress)
{
    return from + (to - from) * progress;
}
