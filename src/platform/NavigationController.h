#pragma once

#include "platform/GestureRecognizer.h"
#include "platform/PlatformViewController.h"

#include <QVariantAnimation>

#include <functional>

class NavigationController;

// Told after a push or pop has been shown.
class NavigationControllerDelegate
{
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerDidShow(
        NavigationController* navigationController, PlatformViewController* shown, bool animated)
        = 0;
};
Q_DECLARE_INTERFACE(NavigationControllerDelegate, "Quendra.NavigationControllerDelegate")

// A stack of controllers whose views slide in from the right when pushed and back out when
// popped, with a navigation bar above them and a back swipe from the left screen edge. The
// controller is the delegate of its own swipe recognizer: the swipe may begin only when there
// is a controller to go back to.
class NavigationController : public PlatformViewController, public GestureRecognizerDelegate, public EdgePanTarget
{
    Q_OBJECT
    Q_INTERFACES(GestureRecognizerDelegate)
public:
    explicit NavigationController(PlatformViewController* root, QObject* parent = nullptr);

    QList<PlatformViewController*> viewControllers() const;
    PlatformViewController* topViewController() const;

    void pushViewController(PlatformViewController* controller, bool animated);
    // The popped controller (released once its slide has ended), or none at the root.
    PlatformViewController* popViewController(bool animated);
    QList<PlatformViewController*> popToRootViewController(bool animated);
    bool isTransitioning() const;

    bool isNavigationBarHidden() const;
    void setNavigationBarHidden(bool hidden, bool animated);
    static constexpr qreal navigationBarHeight = 44;

    GestureRecognizer* interactivePopGestureRecognizer() const;

    // Held weakly; it must implement NavigationControllerDelegate.
    QObject* delegate() const;
    void setDelegate(QObject* delegate);

    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;

    static constexpr double transitionDuration = 0.35;

signals:
    void stackChanged();

protected:
    QQuickItem* loadView() override;
    void viewDidLoad() override;
    QList<PlatformViewController*> appearanceChildren() const override;

    void edgePanBegan() override;
    void edgePanMoved(qreal distance) override;
    void edgePanEnded(qreal distance, qreal velocity) override;

private slots:
    void navigationBarBackTapped();

private:
    struct Slide {
        PlatformViewController* incoming;
        PlatformViewController* outgoing;
        bool forward;
    };
    void install(PlatformViewController* controller);
    void release(PlatformViewController* controller);
    void completeRunningTransition();
    void applySlide(const Slide& slide, double progress);
    void runSlide(const Slide& slide, double from, double to, bool animated, std::function<void()> done);
    void finishPop(PlatformViewController* popped, PlatformViewController* shown, bool animated);
    void didShow(PlatformViewController* shown, bool animated);
    void updateBar();
    void layoutContent();

    QList<QPointer<PlatformViewController>> m_stack;
    QQuickItem* m_content = nullptr;
    QQuickItem* m_bar = nullptr;
    GestureRecognizer* m_popRecognizer;
    QPointer<QObject> m_delegate;
    QPointer<QVariantAnimation> m_transition;
    bool m_barHidden = false;
    qreal m_barOffset = navigationBarHeight;
    double m_panProgress = 0;
    bool m_panning = false;
};
