/*
 * Implements a view controller over a lazily created QQuickItem, with a tree of child controllers
 * and a chain of modal presentations. view() builds the item on first use through loadView and
 * viewDidLoad. present stacks a controller's view as a full-size layer on the window's content
 * item and slides it up; dismissPresented slides it down and deletes the controller. Both wrap the
 * move in begin and end appearance transitions, which fire the will and did hooks on the
 * controller and its children in order.
 */
#include "platform/PlatformViewController.h"

#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/QmlViews.h"
#include "platform/SpringAnimation.h"
#include "platform/Window.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace
{

// Presented layers lie above the root content but below toasts.
constexpr qreal presentationLayer = 100;

QQuickItem* presentationHost(QQuickItem* presenterView)
{
    // A presenter not yet in a window falls back to the key window's content, so it can still
    // present; with neither, the layer has no parent item.
    if (presenterView && presenterView->window())
        return presenterView->window()->contentItem();
    Window* key = Application::shared()->keyWindow();
    return key ? key->contentItem() : nullptr;
}

} // namespace

PlatformViewController::PlatformViewController(QObject* parent)
    : QObject(parent)
{
}

PlatformViewController::~PlatformViewController()
{
    // The controller owns its view item and deletes it along with itself.
    delete m_view;
}

QQuickItem* PlatformViewController::view()
{
    loadViewIfNeeded();
    return m_view;
}

bool PlatformViewController::isViewLoaded() const
{
    return m_view != nullptr;
}

void PlatformViewController::loadViewIfNeeded()
{
    if (m_view)
        return;
    // viewDidLoad runs only after m_view is set, so it may call view() without loading again.
    m_view = loadView();
    // A view keeps its focused control while another covers it; the flag can only be set
    // before the view joins a window.
    m_view->setFlag(QQuickItem::ItemIsFocusScope);
    viewDidLoad();
}

QQuickItem* PlatformViewController::loadView()
{
    return new QQuickItem;
}

void PlatformViewController::viewDidLoad() { }
void PlatformViewController::viewWillAppear(bool) { }
void PlatformViewController::viewDidAppear(bool) { }
void PlatformViewController::viewWillDisappear(bool) { }
void PlatformViewController::viewDidDisappear(bool) { }

QString PlatformViewController::title() const
{
    return m_title;
}

void PlatformViewController::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

NavigationController* PlatformViewController::navigationController() const
{
    for (PlatformViewController* parent = m_parent; parent; parent = parent->m_parent) {
        if (auto* navigation = qobject_cast<NavigationController*>(parent))
            return navigation;
    }
    return nullptr;
}

PlatformViewController* PlatformViewController::parentViewController() const
{
    return m_parent;
}

QList<PlatformViewController*> PlatformViewController::childViewControllers() const
{
    QList<PlatformViewController*> children;
    for (const auto& child : m_children) {
        if (child)
            children.append(child);
    }
    return children;
}

void PlatformViewController::addChildViewController(PlatformViewController* child)
{
    if (!child || child->m_parent == this)
        return;
    // Taking the child from its old parent first keeps it in one children list at a time.
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->setParent(this);
    child->setParentViewController(this);
    m_children.append(child);
}

void PlatformViewController::removeFromParentViewController()
{
    if (!m_parent)
        return;
    m_parent->m_children.removeAll(this);
    setParentViewController(nullptr);
}

void PlatformViewController::setParentViewController(PlatformViewController* parent)
{
    m_parent = parent;
}

void PlatformViewController::willMoveToParentViewController(PlatformViewController*) { }
void PlatformViewController::didMoveToParentViewController(PlatformViewController*) { }

PlatformViewController* PlatformViewController::presentedViewController() const
{
    return m_presented;
}

PlatformViewController* PlatformViewController::presentingViewController() const
{
    return m_presenting;
}

void PlatformViewController::present(
    PlatformViewController* controller, bool animated, std::function<void()> completion)
{
    if (!controller || controller == this)
        return;
    // Presenting while something is already presented passes the request to that controller, so
    // the new layer goes on top of the last one.
    if (m_presented) {
        m_presented->present(controller, animated, std::move(completion));
        return;
    }
    m_presented = controller;
    controller->m_presenting = this;
    // The presenter becomes the QObject parent, so a layer never dismissed is deleted with its
    // presenter.
    controller->setParent(this);
    QQuickItem* layer = controller->view();
    layer->setParentItem(presentationHost(isViewLoaded() ? m_view : nullptr));
    layer->setZ(presentationLayer);
    // Screen readers reach nothing under a presented layer while it is up.
    layer->setProperty("modalLayer", true);
    matchParentSize(layer);
    finishPresentation(controller, animated, completion);
}

void PlatformViewController::finishPresentation(
    PlatformViewController* controller, bool animated, const std::function<void()>& completion)
{
    QQuickItem* layer = controller->view();
    controller->beginAppearanceTransition(true, animated);
    // The guard keeps a controller destroyed mid-animation from being told its transition ended.
    QPointer<PlatformViewController> guard(controller);
    auto done = [guard, completion] {
        if (!guard)
            return;
        guard->endAppearanceTransition();
        if (completion)
            completion();
    };
    // The layer starts one host height below the top and springs to 0; with no height to slide
    // across it is placed at once.
    const qreal height = layer->parentItem() ? layer->parentItem()->height() : layer->height();
    if (!animated || height <= 0) {
        layer->setY(0);
        done();
        return;
    }
    animateSpring(
        layer, presentationDuration, 1.0,
        [layer, height](double progress) { layer->setY(interpolate(height, 0, progress)); }, done);
}

void PlatformViewController::dismiss(bool animated, std::function<void()> completion)
{
    if (m_presented) {
        dismissPresented(animated, std::move(completion));
        return;
    }
    if (m_presenting)
        m_presenting->dismissPresented(animated, std::move(completion));
}

void PlatformViewController::dismissPresented(bool animated, std::function<void()> completion)
{
    QPointer<PlatformViewController> presented = m_presented;
    // Links are cut before the animation, so a new present or dismiss during it sees nothing
    // presented.
    m_presented = nullptr;
    presented->m_presenting = nullptr;
    presented->beginAppearanceTransition(false, animated);
    QQuickItem* layer = presented->view();
    // Leaving, it takes no more input, and the keyboard goes back to what it covered.
    layer->setEnabled(false);
    auto remove = [presented, completion] {
        if (presented) {
            presented->endAppearanceTransition();
            // Detaching the view takes it off screen at once; the controller, and with it the
            // view, goes later through deleteLater.
            presented->view()->setParentItem(nullptr);
            presented->deleteLater();
        }
        if (completion)
            completion();
    };
    // Slides from wherever the layer is now down by the host's height; it is removed at once when
    // unanimated or when there is no height.
    const qreal height = layer->parentItem() ? layer->parentItem()->height() : 0;
    if (!animated || height <= 0) {
        remove();
        return;
    }
    const qreal start = layer->y();
    animateSpring(
        presented, presentationDuration, 1.0,
        [layer, start, height](double progress) { layer->setY(interpolate(start, height, progress)); }, remove);
}

void PlatformViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // A second begin in the same direction is ignored, and so is one toward the state already
    // reached, but a reversal mid-transition is accepted.
    if (m_inTransition && m_appearing == appearing)
        return;
    if (!m_inTransition && m_visible == appearing)
        return;
    m_inTransition = true;
    m_appearing = appearing;
    m_animatedTransition = animated;
    loadViewIfNeeded();
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    for (auto* child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void PlatformViewController::endAppearanceTransition()
{
    if (!m_inTransition)
        return;
    m_inTransition = false;
    m_visible = m_appearing;
    // Children finish first, so a parent's viewDidAppear sees them already visible.
    for (auto* child : appearanceChildren())
        child->endAppearanceTransition();
    if (m_visible) {
        viewDidAppear(m_animatedTransition);
        emit appeared();
    } else {
        viewDidDisappear(m_animatedTransition);
        emit disappeared();
    }
}

QList<PlatformViewController*> PlatformViewController::appearanceChildren() const
{
    // Every live child takes part in this controller's appearance transitions.
    return childViewControllers();
}

bool PlatformViewController::isVisible() const
{
    return m_visible;
}
