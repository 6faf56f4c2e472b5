/*
 * Base screen controller that keeps a pop-gesture flag. When its view loads, it registers itself
 * as its navigation controller's delegate. After each transition it enables the back swipe from
 * that flag and the stack depth.
 */
#include "navigation/ViewController.h"

ViewController::ViewController(QObject* parent)
    : PlatformViewController(parent)
{
}

// Builds an unparented controller and reads nothing from the coder.
ViewController::ViewController(const Coder&)
    : PlatformViewController(nullptr)
{
}

bool ViewController::isPopGestureEnabled() const
{
    return m_popGestureEnabled;
}

void ViewController::setPopGestureEnabled(bool enabled)
{
    // No signal when the value is unchanged.
    if (m_popGestureEnabled == enabled)
        return;
    m_popGestureEnabled = enabled;
    emit popGestureEnabledChanged();
}

void ViewController::viewDidLoad()
{
    PlatformViewController::viewDidLoad();
    if (auto* navigation = navigationController())
        navigation->setDelegate(this);
}

bool ViewController::gestureRecognizerShouldBegin(GestureRecognizer* recognizer)
{
    // Only screen-edge pans are gated by the flag; every other recognizer may begin.
    if (recognizer->kind() == GestureRecognizer::Kind::screenEdgePan)
        return m_popGestureEnabled;
    return true;
}

void ViewController::navigationControllerDidShow(
    NavigationController* navigationController, PlatformViewController*, bool)
{
    GestureRecognizer* recognizer = navigationController->interactivePopGestureRecognizer();
    if (!recognizer)
        return;
    // With only the root on the stack the swipe is off whatever the flag; with two screens and the
    // flag set it is on.
    recognizer->setEnabled(m_popGestureEnabled && navigationController->viewControllers().size() > 1);
}
