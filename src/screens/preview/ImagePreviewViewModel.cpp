/*
 * Holds the state of the result preview and carries out share and save. A shared private
 * constructor reads the watermark choice from remote configuration. The style and tool
 * constructors then set blending and log the screen view, and schedule the review request and the
 * expansion spring. Share and save log the tap, then run a detached coroutine. When blending is
 * on, the coroutine draws the composite on a pool thread before handing it to the router or the
 * photo album. `m_isRendering` blocks a second delivery until the first composite is done.
 */
#include "ImagePreviewViewModel.h"

#include "AppImageRenderer.h"
#include "platform/DetachedTask.h"
#include "platform/Haptics.h"
#include "platform/PhotoAlbum.h"
#include "platform/SpringAnimation.h"
#include "services/RemoteService.h"
#include "services/ToastPresenter.h"

#include <QFileInfo>
#include <QTimer>
#include <QtConcurrent>

#include <QCoroFuture>

namespace
{

// The same screen name tags the screen view and every action event, so they group together in
// analytics.
const QString screenName = QStringLiteral("Preview");
// A spring of response 1 s without overshoot settles in about a second.
constexpr double expandSpringSeconds = 1.0;
constexpr double expandSpringDamping = 1.0;

// No remote config, or a config without the flag, means no watermark.
bool remoteConfigShowsWatermark(RemoteService& remote)
{
    const std::optional<RemoteConfig> config = remote.remoteAppConfig();
    return config && config->showWaterMark.value_or(false);
}

} // namespace

// `m_showsWatermarkBox` copies the initial watermark choice. Toggling `watermark` later leaves the
// box shown or hidden as it started.
ImagePreviewViewModel::ImagePreviewViewModel(
    QImage image, std::optional<QImage> original, ImagePreviewServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_image(std::move(image))
    , m_originalimage(std::move(original))
    , m_watermark(remoteConfigShowsWatermark(*m_services.remote))
    , m_showsWatermarkBox(m_watermark)
{
}

// A style result keeps blending off and opacity 0, whatever source photo it has.
ImagePreviewViewModel::ImagePreviewViewModel(QImage image, std::optional<QImage> original, std::optional<Style> style,
    ImagePreviewServices services, QObject* parent)
    : ImagePreviewViewModel(std::move(image), std::move(original), std::move(services), parent)
{
    m_style = std::move(style);
    opened();
}

ImagePreviewViewModel::ImagePreviewViewModel(
    QImage image, std::optional<QImage> original, AITool tool, ImagePreviewServices services, QObject* parent)
    : ImagePreviewViewModel(std::move(image), std::move(original), std::move(services), parent)
{
    // With blending allowed, opacity starts at 0.5. For example, a 1024×1024 source under a
    // 1024×1024 result starts blended, while a 768×1024 source stays unblended but can still be
    // switched on.
    m_allowBlending = tool.allowsBlending();
    m_opacity = m_allowBlending ? 0.5 : 0;
    // Blending starts on only where the source lies exactly under the result.
    if (m_originalimage)
        m_blending = m_allowBlending && m_originalimage->size() == m_image.size();
    m_tool = std::move(tool);
    opened();
}

ImagePreviewViewModel::~ImagePreviewViewModel() = default;

void ImagePreviewViewModel::opened()
{
    m_services.analytics->log(AnalyticsEvent::screen_view, { { AnalyticsParam::screen_name, screenName } });
    // The delay is tied to this object, so the callback is dropped if the preview is destroyed
    // first.
    QTimer::singleShot(afterOpenDelayMs, this, &ImagePreviewViewModel::afterOpen);
}

void ImagePreviewViewModel::afterOpen()
{
    // Skipped when no router has been attached by the time the delay ends.
    if (m_router)
        m_router->requestReviewIfNeeded();
    expandIfNeeded();
}

void ImagePreviewViewModel::expandIfNeeded()
{
    // Only an expansion tool animates. Every other result stays in fill mode with progress 0.
    if (!m_tool || !m_tool->isExpansion())
        return;
    setContentMode(ContentMode::fit);
    // A running spring is stopped, and the new one starts from the current progress, so a second
    // call continues instead of two animations fighting.
    if (m_fitAnimation)
        m_fitAnimation->stop();
    const double from = m_fitProgress;
    m_fitAnimation = animateSpring(this, expandSpringSeconds, expandSpringDamping,
        [this, from](double progress) { setFitProgress(interpolate(from, 1, progress)); });
}

void ImagePreviewViewModel::setRouter(std::unique_ptr<ImagePreviewRouter> router)
{
    m_router = std::move(router);
}

void ImagePreviewViewModel::setWatermark(bool watermark)
{
    if (watermark == m_watermark)
        return;
    m_watermark = watermark;
    emit watermarkChanged();
}

void ImagePreviewViewModel::setBlending(bool blending)
{
    if (blending == m_blending)
        return;
    m_blending = blending;
    emit blendingChanged();
}

void ImagePreviewViewModel::setOpacity(double opacity)
{
    // Out-of-range input is pinned first: 1.3 becomes 1.0 and −0.2 becomes 0.0.
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (qFuzzyCompare(opacity, m_opacity))
        return;
    m_opacity = opacity;
    emit opacityChanged();
}

void ImagePreviewViewModel::setContentMode(ContentMode mode)
{
    if (mode == m_contentMode)
        return;
    m_contentMode = mode;
    emit contentModeChanged();
}

void ImagePreviewViewModel::setFitProgress(double progress)
{
    if (progress == m_fitProgress)
        return;
    m_fitProgress = progress;
    emit fitProgressChanged();
}

void ImagePreviewViewModel::setRendering(bool rendering)
{
    if (rendering == m_isRendering)
        return;
    m_isRendering = rendering;
    emit isRenderingChanged();
}

void ImagePreviewViewModel::shareResult()
{
    deliver(AnalyticsEvent::share_clicked, Delivery::share);
}

void ImagePreviewViewModel::saveResult()
{
    deliver(AnalyticsEvent::save_clicked, Delivery::save);
}

void ImagePreviewViewModel::deliver(AnalyticsEvent event, Delivery delivery)
{
    // One composite at a time: taps while it is drawn are ignored.
    if (m_isRendering)
        return;
    logPreviewAction(event);
    // The task is not awaited: the tap returns at once, and the coroutine guards its own lifetime.
    runDetached(deliverOutput(delivery));
}

QCoro::Task<> ImagePreviewViewModel::deliverOutput(Delivery delivery)
{
    QPointer<ImagePreviewViewModel> self(this);
    // Without blending, the result itself is delivered and no rendering flag is raised.
    QImage output = m_image;
    if (m_blending) {
        setRendering(true);
        // The renderer holds its own copies of the images and settings, so the pool thread never
        // reads the view model.
        const AppImageRenderer renderer { m_image, m_originalimage, m_opacity, m_watermark };
        QFuture<QImage> rendering
            = QtConcurrent::run([renderer] { return renderer.render().value_or(renderer.image); });
        output = co_await rendering;
        // The view model may have been destroyed while the composite was drawn; then nothing is
        // shared or saved.
        if (!self)
            co_return;
        self->setRendering(false);
    }
    if (delivery == Delivery::share) {
        if (self->m_router)
            self->m_router->shareImage(output);
        co_return;
    }
    // The callback captures the services rather than the view model, so a save that finishes after
    // the preview closes still gives haptics and a toast.
    self->m_services.photoAlbum->writeImage(
        output, [haptics = self->m_services.haptics, toasts = self->m_services.toasts](std::optional<QString> error) {
            onSaveFinished(*haptics, *toasts, std::move(error));
        });
}

void ImagePreviewViewModel::onSaveFinished(Haptics& haptics, ToastPresenter& toasts, std::optional<QString> error)
{
    haptics.impactOccurred(Haptics::Impact::medium);
    toasts.showToast(error ? QStringLiteral("Failed to save image") : QStringLiteral("Image saved to Photos"), 2);
}

void ImagePreviewViewModel::onShareFinished(
    ToastPresenter& toasts, ShareSheetController::Activity activity, bool completed, const QString& savedFile)
{
    // Other activities show no toast. On completion only the file name is shown, e.g.
    // "/tmp/x/result.png" appears as "result.png".
    if (activity != ShareSheetController::Activity::saveToFile)
        return;
    toasts.showToast(completed ? QStringLiteral("Image saved as “%1”").arg(QFileInfo(savedFile).fileName())
                               : QStringLiteral("Failed to save image"),
        2);
}

void ImagePreviewViewModel::logPreviewAction(AnalyticsEvent event) const
{
    m_services.analytics->log(event,
        { { AnalyticsParam::screen_name, screenName },
            { AnalyticsParam::watermark, m_watermark ? QStringLiteral("true") : QStringLiteral("false") } });
}

void ImagePreviewViewModel::back()
{
    // Pops just this screen, animated; `done` goes all the way back to the root instead.
    if (m_router)
        m_router->close(true);
}

void ImagePreviewViewModel::done()
{
    if (m_router)
        m_router->closeToRoot();
}
