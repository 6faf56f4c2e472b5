/*
 * Keeps at most one activity overlay on the key window, tracked in a file-level pointer. show and
 * hide queue their work onto the main thread's event loop. show replaces any current overlay and
 * fades the new one in. hide fades the current one out and removes it once the fade completes.
 */
#include "services/ActivityPresenter.h"

#include "platform/Application.h"
#include "platform/PlatformViewController.h"
#include "platform/QmlViews.h"
#include "platform/SpringAnimation.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>

namespace
{

constexpr qreal overlayLayer = 900;

// Set to null by hide's completion, or by QPointer itself once the item is deleted.
QPointer<QQuickItem> current;

void onMainThread(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void removeOverlay(QQuickItem* overlay)
{
    // Unparenting takes the overlay off screen at once; the deletion itself waits for the event
    // loop.
    overlay->setParentItem(nullptr);
    overlay->deleteLater();
}

void fade(QQuickItem* overlay, double to, std::function<void()> completed = {})
{
    // Starting from the present opacity lets a fade begin partway through another fade.
    const double from = overlay->opacity();
    animateSpring(
        overlay, ActivityPresenter::fadeDuration, ActivityPresenter::fadeDamping,
        [overlay, from, to](double progress) { overlay->setOpacity(interpolate(from, to, progress)); },
        std::move(completed));
}

} // namespace

void ActivityPresenter::show()
{
    onMainThread([] {
        Window* key = Application::shared()->keyWindow();
        if (!key)
            return;
        // A second overlay replaces the first instead of leaving it on the window for good.
        if (current)
            removeOverlay(current);
        auto* overlay = new QQuickItem(key->contentItem());
        overlay->setObjectName(QStringLiteral("activityOverlay"));
        overlay->setSize(key->contentItem()->size());
        overlay->setZ(overlayLayer);
        QQuickItem* activity = createQmlItem(QUrl(QStringLiteral("qrc:/qt/qml/Quendra/Ui/ActivityView.qml")));
        activity->setParent(overlay);
        activity->setParentItem(overlay);
        fillParent(activity);
        if (PlatformViewController* root = key->rootViewController())
            activity->setProperty("backdrop", QVariant::fromValue(root->view()));
        current = overlay;
        overlay->setOpacity(0);
        fade(overlay, 1);
    });
}

void ActivityPresenter::hide()
{
    onMainThread([] {
        if (!current)
            return;
        QPointer<QQuickItem> overlay = current;
        fade(overlay, 0, [overlay] {
            if (!overlay)
                return;
            // A show during the fade-out has already put a newer overlay in current, and that one
            // stays.
            if (current == overlay)
                current = nullptr;
            removeOverlay(overlay);
        });
    });
}

QQuickItem* ActivityPresenter::currentOverlay()
{
    return current;
}
