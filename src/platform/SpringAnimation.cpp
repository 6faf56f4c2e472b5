/*
 * Shapes animation progress like a spring settling onto its end and runs it as a Qt variant
 * animation from 0 to 1. springProgress maps normalized time through the closed-form step response
 * of a damped spring. animateSpring hands each shaped value to a callback until the animation
 * finishes and deletes itself.
 */
#include "platform/SpringAnimation.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace
{

// exp(-7) ≈ 0.001: the spring is within a thousandth of its rest position at the end.
constexpr double settleDecay = 7.0;

// Below a ratio of 1 the decay rate is ratio times omega, which is settleDecay, so the envelope
// reaches exp(-7) at time 1. For example, ratio 0.5 gives omega 14 and overshoots before settling.
// A ratio of 1 or more uses the critically damped form with omega equal to 7 divided by the ratio.
double rawSpring(double time, double dampingRatio)
{
    const double omega = settleDecay / dampingRatio;
    if (dampingRatio >= 1.0)
        return 1.0 - (1.0 + omega * time) * std::exp(-omega * time);
    const double damped = omega * std::sqrt(1.0 - dampingRatio * dampingRatio);
    const double envelope = std::exp(-dampingRatio * omega * time);
    return 1.0 - envelope * (std::cos(damped * time) + dampingRatio * omega / damped * std::sin(damped * time));
}

class SpringCurveAnimation : public QVariantAnimation
{
public:
    SpringCurveAnimation(double dampingRatio, QObject* parent)
        : QVariantAnimation(parent)
        , m_dampingRatio(dampingRatio)
    {
    }

protected:
    QVariant interpolated(const QVariant& from, const QVariant& to, qreal progress) const override
    {
        // The linear progress is reshaped before interpolating between the start and end values.
        const double shaped = springProgress(progress, m_dampingRatio);
        return interpolate(from.toDouble(), to.toDouble(), shaped);
    }

private:
    double m_dampingRatio;
};

} // namespace

double springProgress(double time, double dampingRatio)
{
    // Time outside 0..1 is clamped. Time 1 returns exactly 1, so even an underdamped spring, whose
    // raw value is off by about a thousandth, ends on its target.
    const double t = std::clamp(time, 0.0, 1.0);
    if (t >= 1.0)
        return 1.0;
    // Ratios below 0.05 are raised to it, which keeps the division in rawSpring away from zero.
    // For ratio 2, rawSpring at time 1 is about 0.864, and the scaling below lifts it to 1.
    const double ratio = std::max(dampingRatio, 0.05);
    // A critically damped spring is scaled so that it lands exactly on its end.
    if (ratio >= 1.0)
        return rawSpring(t, ratio) / rawSpring(1.0, ratio);
    return rawSpring(t, ratio);
}

QPointer<QVariantAnimation> animateSpring(QObject* owner, double durationSeconds, double dampingRatio,
    std::function<void(double)> apply, std::function<void()> completed)
{
    auto* animation = new SpringCurveAnimation(dampingRatio, owner);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Duration is in milliseconds and at least 1, so a zero or negative time still runs and
    // finishes.
    animation->setDuration(std::max(1, qRound(durationSeconds * 1000.0)));
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
        [apply](const QVariant& value) { apply(value.toDouble()); });
    QObject::connect(animation, &QAbstractAnimation::finished, animation, [completed] {
        if (completed)
            completed();
    });
    // The callback receives the start value at once, before the first animation tick.
    apply(0.0);
    // DeleteWhenStopped frees the animation when it stops, which nulls the returned QPointer. If
    // the owner is destroyed first, the owner deletes the animation as its parent.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}
