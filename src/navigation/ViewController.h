#pragma once

#include "platform/GestureRecognizer.h"
#include "platform/NavigationController.h"
#include "platform/PlatformViewController.h"

// The base of every screen's controller. It becomes its navigation controller's delegate when
// its view loads and, after each push or pop has been shown, allows the back swipe only when
// it permits one and there is a screen to go back to.
class ViewController : public PlatformViewController,
                       public NavigationControllerDelegate,
                       public GestureRecognizerDelegate
{
    Q_OBJECT
    Q_INTERFACES(NavigationControllerDelegate GestureRecognizerDelegate)
    Q_PROPERTY(
        bool isPopGestureEnabled READ isPopGestureEnabled WRITE setPopGestureEnabled NOTIFY popGestureEnabledChanged)
public:
    explicit ViewController(QObject* parent = nullptr);
    explicit ViewController(const Coder& coder);

    bool isPopGestureEnabled() const;
    void setPopGestureEnabled(bool enabled);

    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;
    void navigationControllerDidShow(
        NavigationController* navigationController, PlatformViewController* shown, bool animated) override;

signals:
    void popGestureEnabledChanged();

protected:
    void viewDidLoad() override;

private:
    bool m_popGestureEnabled = true;
};
