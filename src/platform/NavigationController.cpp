/*
 * Keeps a stack of child controllers as guarded pointers; only the top page's view stays visible
 * inside a clipping container, under a navigation bar. A push or pop installs or shows the page
 * coming in and begins appearance transitions when on screen. It then runs a slide through
 * animateSpring and finishes in that animation's callback, which hides or releases the page going
 * out and tells the delegate. Any running slide is forced to its end before a new push or pop
 * starts. The back swipe drives the same slide by hand, and when released, animates it to
 * completion or back. Hiding the bar animates an offset that layoutContent turns into positions.
 */
#include "platform/NavigationController.h"

#include "platform/QmlViews.h"
#include "platform/SpringAnimation.h"

#include <QQuickItem>

#include <algorithm>

namespace
{

// The page below a pushed one moves left by a third of the width.
constexpr qreal parallax = 1.0 / 3.0;
// A swipe released past half the width, or flicked faster than this, completes the pop.
constexpr qreal completingVelocity = 500;

} // namespace

// A root given before the view loads is only added to the stack; viewDidLoad parents its view
// later.
NavigationController::NavigationController(PlatformViewController* root, QObject* parent)
    : PlatformViewController(parent)
    , m_popRecognizer(new GestureRecognizer(GestureRecognizer::Kind::screenEdgePan, this))
{
    if (root)
        install(root);
}

// Entries are guarded pointers, so controllers deleted elsewhere drop out of this list, and the
// top and the counts below are taken from it.
QList<PlatformViewController*> NavigationController::viewControllers() const
{
    QList<PlatformViewController*> controllers;
    for (const auto& controller : m_stack) {
        if (controller)
            controllers.append(controller);
    }
    return controllers;
}

PlatformViewController* NavigationController::topViewController() const
{
    const auto controllers = viewControllers();
    return controllers.isEmpty() ? nullptr : controllers.last();
}

QQuickItem* NavigationController::loadView()
{
    // Clipping hides the pages while they slide past the container's edges.
    auto* container = new QQuickItem;
    container->setClip(true);
    m_content = new QQuickItem(container);
    // The bar is created after the content item, so it paints above the pages.
    m_bar = createQmlItem(platformQmlUrl(QStringLiteral("SystemNavigationBar.qml")));
    m_bar->setParentItem(container);
    // A string-based connection, because the backTapped signal is declared in QML and not known to
    // C++ at compile time.
    connect(m_bar, SIGNAL(backTapped()), this, SLOT(navigationBarBackTapped()));
    connect(container, &QQuickItem::widthChanged, this, &NavigationController::layoutContent);
    connect(container, &QQuickItem::heightChanged, this, &NavigationController::layoutContent);
    new EdgePanArea(m_popRecognizer, this, container);
    return container;
}

void NavigationController::viewDidLoad()
{
    PlatformViewController::viewDidLoad();
    // Pages installed before loading get parented now; only the top one is shown, and it takes the
    // keys.
    m_popRecognizer->setDelegate(this);
    for (auto* controller : viewControllers()) {
        controller->view()->setParentItem(m_content);
        controller->view()->setVisible(controller == topViewController());
    }
    if (PlatformViewController* top = topViewController())
        top->view()->setFocus(true);
    layoutContent();
    updateBar();
}

// The bar sits at offset minus 44: offset 44 puts it at y 0, and offset 0 puts it at -44, hidden.
// With height 600 and offset 44, the content starts at y 44 with height 556; the height is clamped
// at 0.
void NavigationController::layoutContent()
{
    if (!isViewLoaded())
        return;
    QQuickItem* container = view();
    m_bar->setWidth(container->width());
    m_bar->setY(m_barOffset - navigationBarHeight);
    m_bar->setVisible(m_barOffset > 0);
    m_content->setY(m_barOffset);
    m_content->setSize({ container->width(), std::max<qreal>(0, container->height() - m_barOffset) });
}

void NavigationController::updateBar()
{
    if (!m_bar)
        return;
    PlatformViewController* top = topViewController();
    m_bar->setProperty("title", top ? top->title() : QString());
    // Back is offered from two stack entries on.
    m_bar->setProperty("canGoBack", m_stack.size() > 1);
}

void NavigationController::navigationBarBackTapped()
{
    popViewController(true);
}

QList<PlatformViewController*> NavigationController::appearanceChildren() const
{
    // Appearance calls are forwarded only to the top page, since the pages below are hidden.
    PlatformViewController* top = topViewController();
    return top ? QList<PlatformViewController*> { top } : QList<PlatformViewController*> {};
}

// Adds the child and puts its view at the origin of the content when loaded; the page then follows
// the container's size, and the bar and the stackChanged listeners learn of it.
void NavigationController::install(PlatformViewController* controller)
{
    addChildViewController(controller);
    m_stack.append(controller);
    if (isViewLoaded()) {
        controller->view()->setParentItem(m_content);
        controller->view()->setPosition({ 0, 0 });
        // Keys go to the page coming in from the start of its slide.
        controller->view()->setFocus(true);
    }
    matchParentSize(controller->view());
    controller->didMoveToParentViewController(this);
    updateBar();
    emit stackChanged();
}

// deleteLater keeps the controller alive until control returns to the event loop, so the pointer
// returned by a pop stays usable by its caller.
void NavigationController::release(PlatformViewController* controller)
{
    m_stack.removeAll(controller);
    controller->willMoveToParentViewController(nullptr);
    controller->view()->setParentItem(nullptr);
    controller->removeFromParentViewController();
    controller->deleteLater();
    updateBar();
    emit stackChanged();
}

// Jumps the running slide's animation to its end, so a new change never starts with pages halfway
// across.
void NavigationController::completeRunningTransition()
{
    if (m_transition)
        m_transition->setCurrentTime(m_transition->duration());
}

bool NavigationController::isTransitioning() const
{
    // True while a slide animates and while a swipe is held.
    return m_transition || m_panning;
}

// Progress runs from 0 to 1. With width 300, a forward slide moves the page coming in from x 300
// to 0 and the one going out from 0 to -100; backwards it is the mirror image.
void NavigationController::applySlide(const Slide& slide, double progress)
{
    const qreal width = view()->width();
    QQuickItem* incoming = slide.incoming->view();
    QQuickItem* outgoing = slide.outgoing->view();
    if (slide.forward) {
        incoming->setX(interpolate(width, 0, progress));
        outgoing->setX(interpolate(0, -width * parallax, progress));
    } else {
        incoming->setX(interpolate(-width * parallax, 0, progress));
        outgoing->setX(interpolate(0, width, progress));
    }
}

void NavigationController::runSlide(
    const Slide& slide, double from, double to, bool animated, std::function<void()> done)
{
    QPointer<PlatformViewController> incoming = slide.incoming;
    QPointer<PlatformViewController> outgoing = slide.outgoing;
    // Maps the animation's progress onto the part from..to still to run, and stops moving pages
    // once either controller is gone.
    auto apply = [this, slide, incoming, outgoing, from, to](double progress) {
        if (incoming && outgoing)
            applySlide(slide, interpolate(from, to, progress));
    };
    if (!animated || view()->width() <= 0) {
        // In place at once; the delegate still hears of it only once the change is on screen.
        apply(1.0);
        m_transition = animateSpring(
            this, 0, 1.0, [](double) {}, std::move(done));
        return;
    }
    // The duration scales with the distance left, but never below 0.3 of a full slide: a full
    // slide takes 0.35 s, and a release at 0.8 needing 0.2 still takes 0.105 s.
    const double duration = transitionDuration * std::max(0.3, std::abs(to - from));
    m_transition = animateSpring(this, duration, 1.0, apply, std::move(done));
}

void NavigationController::pushViewController(PlatformViewController* controller, bool animated)
{
    // Null or already stacked controllers are ignored.
    if (!controller || m_stack.contains(controller))
        return;
    completeRunningTransition();
    PlatformViewController* previous = topViewController();
    install(controller);
    // With no view yet or nothing below, there is nothing to slide, and the delegate is told at
    // once.
    if (!isViewLoaded() || !previous) {
        didShow(controller, false);
        return;
    }
    QQuickItem* incomingView = controller->view();
    incomingView->setVisible(true);
    // The new page paints above the previous one, so it slides over it.
    incomingView->stackAfter(previous->view());
    // Whether the view was on screen is captured, so the completion ends exactly the appearance
    // transitions begun here.
    const bool onScreen = isVisible();
    if (onScreen) {
        previous->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    QPointer<PlatformViewController> outgoing = previous;
    QPointer<PlatformViewController> incoming = controller;
    runSlide({ controller, previous, true }, 0, 1, animated, [this, outgoing, incoming, onScreen, animated] {
        if (outgoing) {
            outgoing->view()->setVisible(false);
            // The hidden page's x is reset so it is back in place when a later pop shows it.
            outgoing->view()->setX(0);
            if (onScreen)
                outgoing->endAppearanceTransition();
        }
        if (incoming && onScreen)
            incoming->endAppearanceTransition();
        didShow(incoming, animated);
    });
}

PlatformViewController* NavigationController::popViewController(bool animated)
{
    completeRunningTransition();
    const auto controllers = viewControllers();
    if (controllers.size() < 2)
        return nullptr;
    PlatformViewController* popped = controllers.last();
    PlatformViewController* shown = controllers.at(controllers.size() - 2);
    // Without a view there is no slide, so the page is released at once; otherwise release waits
    // for finishPop.
    if (!isViewLoaded()) {
        release(popped);
        didShow(shown, false);
        return popped;
    }
    shown->view()->setVisible(true);
    shown->view()->setFocus(true);
    if (isVisible()) {
        popped->beginAppearanceTransition(false, animated);
        shown->beginAppearanceTransition(true, animated);
    }
    QPointer<PlatformViewController> poppedGuard = popped;
    QPointer<PlatformViewController> shownGuard = shown;
    runSlide({ shown, popped, false }, 0, 1, animated,
        [this, poppedGuard, shownGuard, animated] { finishPop(poppedGuard, shownGuard, animated); });
    return popped;
}

void NavigationController::finishPop(PlatformViewController* popped, PlatformViewController* shown, bool animated)
{
    // Either controller may have been deleted during the slide; then its part is skipped, and
    // didShow ignores a null page.
    if (popped) {
        popped->endAppearanceTransition();
        release(popped);
    }
    if (shown)
        shown->endAppearanceTransition();
    didShow(shown, animated);
}

QList<PlatformViewController*> NavigationController::popToRootViewController(bool animated)
{
    completeRunningTransition();
    auto controllers = viewControllers();
    if (controllers.size() < 2)
        return {};
    QList<PlatformViewController*> popped;
    // The pages between the root and the top are not on screen: they go without a slide.
    for (qsizetype index = 1; index + 1 < controllers.size(); ++index) {
        popped.append(controllers.at(index));
        release(controllers.at(index));
    }
    popped.append(popViewController(animated));
    return popped;
}

void NavigationController::didShow(PlatformViewController* shown, bool animated)
{
    if (!shown)
        return;
    // Only a delegate that implements the interface is told; any other object hears nothing.
    if (auto* observer = qobject_cast<NavigationControllerDelegate*>(m_delegate.data()))
        observer->navigationControllerDidShow(this, shown, animated);
}

bool NavigationController::isNavigationBarHidden() const
{
    return m_barHidden;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    const qreal start = m_barOffset;
    // An offset of 0 hides the bar, and 44 shows it fully.
    const qreal end = hidden ? 0 : navigationBarHeight;
    if (!animated || !isViewLoaded()) {
        m_barOffset = end;
        layoutContent();
        return;
    }
    // The animation starts from the current offset, so a change made mid-animation continues from
    // where the bar is.
    animateSpring(this, 0.25, 1.0, [this, start, end](double progress) {
        m_barOffset = interpolate(start, end, progress);
        layoutContent();
    });
}

GestureRecognizer* NavigationController::interactivePopGestureRecognizer() const
{
    return m_popRecognizer;
}

QObject* NavigationController::delegate() const
{
    return m_delegate;
}

void NavigationController::setDelegate(QObject* delegate)
{
    m_delegate = delegate;
}

bool NavigationController::gestureRecognizerShouldBegin(GestureRecognizer*)
{
    // The swipe is refused at the root and during a push or pop animation.
    return viewControllers().size() > 1 && !m_transition;
}

void NavigationController::edgePanBegan()
{
    const auto controllers = viewControllers();
    if (controllers.size() < 2)
        return;
    m_panning = true;
    m_panProgress = 0;
    PlatformViewController* shown = controllers.at(controllers.size() - 2);
    // The page below becomes visible at its parallax position before the finger moves, and both
    // pages begin their appearance transitions.
    shown->view()->setVisible(true);
    shown->beginAppearanceTransition(true, true);
    controllers.last()->beginAppearanceTransition(false, true);
    applySlide({ shown, controllers.last(), false }, 0);
}

void NavigationController::edgePanMoved(qreal distance)
{
    const auto controllers = viewControllers();
    if (!m_panning || controllers.size() < 2 || view()->width() <= 0)
        return;
    // The distance is taken as a fraction of the width: 120 of 300 gives 0.4, and anything past
    // the width stays at 1.
    m_panProgress = std::clamp<double>(distance / view()->width(), 0.0, 1.0);
    applySlide({ controllers.at(controllers.size() - 2), controllers.last(), false }, m_panProgress);
}

void NavigationController::edgePanEnded(qreal distance, qreal velocity)
{
    const auto controllers = viewControllers();
    if (!m_panning || controllers.size() < 2)
        return;
    // The final distance is applied before deciding, so m_panProgress reflects the release point.
    edgePanMoved(distance);
    m_panning = false;
    QPointer<PlatformViewController> popped = controllers.last();
    QPointer<PlatformViewController> shown = controllers.at(controllers.size() - 2);
    const Slide slide { shown, popped, false };
    // A release at 0.3 but flicked at 800 completes the pop, as does a slow release at 0.6; the
    // slide then runs only the remaining part.
    if (m_panProgress > 0.5 || velocity > completingVelocity) {
        shown->view()->setFocus(true);
        runSlide(slide, m_panProgress, 1, true, [this, popped, shown] { finishPop(popped, shown, true); });
        return;
    }
    // Cancelled: the top page stays, the page below goes back out of sight.
    shown->beginAppearanceTransition(false, true);
    popped->beginAppearanceTransition(true, true);
    // Once back, the page below is hidden and reset, and both transitions end in reverse of how
    // they began.
    runSlide(slide, m_panProgress, 0, true, [popped, shown] {
        if (shown) {
            shown->view()->setVisible(false);
            shown->view()->setX(0);
            shown->endAppearanceTransition();
        }
        if (popped)
            popped->endAppearanceTransition();
    });
}
