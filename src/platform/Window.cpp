/*
 * Hosts the application's content in one QQuickWindow: launch content shows until a root view
 * controller is installed, and replacing the root can slide the new view in over a still picture
 * of the old one. The root's view sits below layers such as presentations and toasts; closing is
 * tracked from both the Close event and loss of the native window.
 */
#include "platform/Window.h"

#include "platform/Application.h"
#include "platform/LayerFocus.h"
#include "platform/NativeWindowLoss.h"
#include "platform/PlatformViewController.h"
#include "platform/QmlViews.h"
#include "platform/SpringAnimation.h"

#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QQuickWindow>

namespace
{

// A still picture of what the window showed.
class SnapshotItem : public QQuickPaintedItem
{
public:
    SnapshotItem(QImage image, QQuickItem* parent)
        : QQuickPaintedItem(parent)
        , m_image(std::move(image))
    {
        setObjectName(QStringLiteral("windowSnapshot"));
    }

    void paint(QPainter* painter) override { painter->drawImage(boundingRect(), m_image); }

private:
    QImage m_image;
};

// Reuses the direct child named "layerShadow", so repeated slides keep one shadow; a new one gets
// the view as QObject parent, so it is deleted with it, and as parent item, so it draws with it.
void setShadow(QQuickItem* view, double opacity, double radius)
{
    auto* shadow = view->findChild<QQuickItem*>(QStringLiteral("layerShadow"), Qt::FindDirectChildrenOnly);
    if (!shadow) {
        shadow = createQmlItem(platformQmlUrl(QStringLiteral("LayerShadow.qml")));
        shadow->setObjectName(QStringLiteral("layerShadow"));
        shadow->setParent(view);
        shadow->setParentItem(view);
    }
    shadow->setProperty("shadowOpacity", opacity);
    shadow->setProperty("shadowRadius", radius);
}

} // namespace

Window::Window(QQuickWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
    // Items marked staysAboveRoot are not launch content, so installing a root leaves them
    // visible.
    for (QQuickItem* item : m_window->contentItem()->childItems()) {
        // Window-wide marks (the keyboard focus) stay above every root.
        if (!item->property("staysAboveRoot").toBool())
            m_launchContent.append(item);
    }
    if (!Application::shared()->qmlEngine())
        Application::shared()->setQmlEngine(qmlEngine(window));
    Application::shared()->addWindow(this);
    m_window->installEventFilter(this);
    // The callback holds a QPointer because the native window can go after this Window is
    // destroyed.
    watchForNativeWindowLoss(m_window, [self = QPointer<Window>(this)] {
        if (self)
            self->markClosed();
    });
    new LayerFocus(m_window, this);
}

Window::~Window()
{
    Application::shared()->removeWindow(this);
}

QQuickWindow* Window::quickWindow() const
{
    return m_window;
}

QQuickItem* Window::contentItem() const
{
    return m_window->contentItem();
}

PlatformViewController* Window::rootViewController() const
{
    return m_root;
}

void Window::setRootViewController(PlatformViewController* controller)
{
    if (controller == m_root)
        return;
    // m_root changes before the old root's disappearance, so during it rootViewController already
    // returns the new one; the old root is then detached and deleted later.
    PlatformViewController* previous = m_root;
    for (const auto& item : m_launchContent) {
        if (item)
            item->setVisible(false);
    }
    m_root = controller;
    if (previous) {
        previous->beginAppearanceTransition(false, false);
        previous->view()->setParentItem(nullptr);
        previous->endAppearanceTransition();
        previous->deleteLater();
    }
    if (!controller)
        return;
    controller->setParent(this);
    QQuickItem* view = controller->view();
    // Siblings are read before the view joins them, so stackBefore puts it under the lowest
    // existing layer, not under itself.
    const auto siblings = contentItem()->childItems();
    view->setParentItem(contentItem());
    view->setPosition({ 0, 0 });
    matchParentSize(view);
    // The root lies below the layers (presentations, toasts) already on the window.
    if (!siblings.isEmpty())
        view->stackBefore(siblings.first());
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
}

void Window::makeKeyAndVisible()
{
    Application::shared()->setKeyWindow(this);
    // A root installed after the user closed the window (a start task finishing late) must not
    // bring it back.
    if (!m_closed)
        m_window->setVisible(true);
}

bool Window::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close)
        markClosed();
    return QObject::eventFilter(watched, event);
}

void Window::markClosed()
{
    // The Close event and native window loss can both arrive; this guard emits closed only once.
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
}

bool Window::isKeyWindow() const
{
    return Application::shared()->keyWindow() == this;
}

QImage Window::takeSnapshot() const
{
    // A closed window has nothing on screen to slide away, and the threaded render loop grabs
    // one whose surface is gone through a released swap chain (a crash on the render thread).
    if (m_closed)
        return {};
    const auto children = contentItem()->childItems();
    const bool showsSomething = std::any_of(children.cbegin(), children.cend(),
        [](const QQuickItem* item) { return item->isVisible() && item->width() > 0 && item->height() > 0; });
    // An empty image when no child is visible with a positive size, or the window has no area;
    // replaceRoot then skips the animation.
    if (!showsSomething || m_window->width() <= 0 || m_window->height() <= 0)
        return {};
    return m_window->grabWindow();
}

QQuickItem* Window::addSnapshot(const QImage& image)
{
    // Created last among the content item's children, the snapshot starts on top; its size is
    // fixed to the content item's size at this moment.
    auto* snapshot = new SnapshotItem(image, contentItem());
    snapshot->setSize(contentItem()->size());
    return snapshot;
}

void Window::replaceRoot(PlatformViewController* controller, Slide slide, double durationSeconds)
{
    // The picture is taken before the new root is installed, so it shows the old content.
    const QImage picture = takeSnapshot();
    setRootViewController(controller);
    makeKeyAndVisible();
    if (picture.isNull() || !controller) {
        makeKeyAndVisible();
        return;
    }
    // A picture left by an earlier slide still in progress is removed before the new one is added.
    if (m_snapshot)
        m_snapshot->deleteLater();
    m_snapshot = addSnapshot(picture);
    this->slide(m_snapshot, controller->view(), slide, durationSeconds);
}

void Window::slide(QQuickItem* snapshot, QQuickItem* view, Slide direction, double durationSeconds)
{
    const qreal width = snapshot->width();
    const qreal viewWidth = view->width();
    const bool forward = direction == Slide::forward;
    const auto siblings = contentItem()->childItems();
    // Forward puts the snapshot below everything so the incoming view covers it; backward puts it
    // above everything so it uncovers the view as it leaves.
    if (forward && siblings.first() != snapshot)
        snapshot->stackBefore(siblings.first());
    else if (!forward && siblings.last() != snapshot)
        snapshot->stackAfter(siblings.last());
    // With a width of 900, forward moves the snapshot 0→−300 and the view 900→0; backward moves
    // the snapshot 0→900 and the view −300→0.
    const qreal snapshotEnd = forward ? -width / 3 : width;
    const qreal viewStart = forward ? viewWidth : -viewWidth / 3;
    QPointer<QQuickItem> snapshotGuard = snapshot;
    QPointer<QQuickItem> viewGuard = view;
    animateSpring(snapshot, durationSeconds, 1.0, [snapshotGuard, snapshotEnd](double progress) {
        if (snapshotGuard)
            snapshotGuard->setX(interpolate(0, snapshotEnd, progress));
    });
    view->setX(viewStart);
    setShadow(view, shadowOpacity, shadowRadius);
    // Only the view's animation removes the snapshot, and only when it reaches its end; the
    // QPointers skip items deleted during the slide, such as a snapshot replaced by a newer slide.
    animateSpring(
        view, durationSeconds, 1.0,
        [viewGuard, viewStart](double progress) {
            if (viewGuard)
                viewGuard->setX(interpolate(viewStart, 0, progress));
        },
        [snapshotGuard] {
            if (!snapshotGuard)
                return;
            snapshotGuard->setParentItem(nullptr);
            snapshotGuard->deleteLater();
        });
}

QQuickItem* Window::snapshotView() const
{
    return m_snapshot && m_snapshot->parentItem() ? m_snapshot.data() : nullptr;
}

QMarginsF Window::safeAreaInsets() const
{
    // A desktop window has no notch or home indicator.
    return {};
}
