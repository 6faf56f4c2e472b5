/*
 * Loads a picture for a QML view from a qrc resource or an allowed network endpoint, decodes it
 * off the UI thread and shares results through the shared Cache. The view moves through empty,
 * loading, image and failed states. componentComplete fills it from the cache only, and appear()
 * starts a load from empty or failed. A load reads the bytes, decodes them, caches any non-null
 * picture and reports back only while the view still exists.
 */
#include "AsyncImageLoader.h"

#include "models/AppConfig.h"
#include "models/EncodedImage.h"
#include "platform/DetachedTask.h"
#include "platform/GuardedNetworkAccess.h"
#include "services/Cache.h"
#include "services/NetworkError.h"
#include "services/NetworkTransfer.h"

#include <QCoroFuture>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QtConcurrent>

namespace
{

QNetworkAccessManager& imageNetwork()
{
    // Made once and never deleted, so it outlives every view; a transfer that moves no data for 60
    // seconds is aborted.
    static auto* manager = [] {
        auto* made = new GuardedNetworkAccess;
        made->setTransferTimeout(60000);
        return made;
    }();
    return *manager;
}

QByteArray readResource(const QUrl& url)
{
    // A qrc URL maps to a resource by prefixing ':' to its path; an unreadable resource gives
    // empty bytes, which load treats as a failure.
    QFile file(QLatin1Char(':') + url.path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QCoro::Task<QByteArray> readAll(QUrl url)
{
    // Awaited values are named first: temporaries inside a co_await expression are not safe
    // with the compiler in use.
    if (url.scheme() == QLatin1String("qrc")) {
        auto reading = QtConcurrent::run(readResource, url);
        QByteArray bytes = co_await reading;
        co_return bytes;
    }
    // Only NetworkError is turned into empty bytes here.
    try {
        auto answering = downloadedBody(imageNetwork().get(QNetworkRequest(url)));
        QByteArray bytes = co_await answering;
        co_return bytes;
    } catch (const NetworkError&) {
        co_return QByteArray(); // shown as a failed picture
    }
}

// Runs to its end whether or not the view is still there; only the state update needs it.
QCoro::Task<> load(QPointer<AsyncImageLoader> view, QUrl url, std::function<void(EncodedImage)> done)
{
    auto reading = readAll(url);
    const QByteArray data = co_await reading;
    EncodedImage picture;
    // Empty bytes skip decoding and leave a null picture, which is reported as failed.
    if (!data.isEmpty()) {
        auto decoding = QtConcurrent::run(encodedImage, data);
        picture = co_await decoding;
    }
    // The cache is filled even when the view is gone, so a later view with the same URL finds the
    // picture.
    if (!picture.isNull())
        Cache::shared()->cache.insert(url, picture);
    // The QPointer becomes null when the view is destroyed, so done, which captures the raw view
    // pointer, is never called on a dead object.
    if (view)
        done(picture);
}

} // namespace

AsyncImageLoader::AsyncImageLoader(QObject* parent)
    : QObject(parent)
{
}

void AsyncImageLoader::setUrl(const QVariant& url)
{
    // Setting the same URL again emits no signal.
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
}

QString AsyncImageLoader::stateName() const
{
    switch (m_state) {
    case ImageState::image:
        return QStringLiteral("image");
    case ImageState::empty:
        return QStringLiteral("empty");
    case ImageState::loading:
        return QStringLiteral("loading");
    case ImageState::failed:
        return QStringLiteral("failed");
    }
    Q_UNREACHABLE();
}

bool AsyncImageLoader::isLoadable(const QUrl& url)
{
    return url.scheme() == QLatin1String("qrc") || isAllowedEndpoint(url);
}

std::optional<QUrl> AsyncImageLoader::parsedUrl() const
{
    // A null or invalid variant, or a string that does not parse strictly as an absolute URL,
    // gives no URL.
    if (!m_url.isValid() || m_url.isNull())
        return std::nullopt;
    const QUrl url(m_url.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty() || url.isRelative())
        return std::nullopt;
    return url;
}

void AsyncImageLoader::componentComplete()
{
    // Only a cache hit changes the state here; a miss leaves it for appear() to load.
    if (const auto url = parsedUrl()) {
        if (auto cached = Cache::shared()->image(*url))
            setState(ImageState::image, *cached);
    }
}

void AsyncImageLoader::appear()
{
    // Loading and image states are left alone, so repeated appearances start no second load, while
    // a failed load is tried again.
    if (m_state == ImageState::empty || m_state == ImageState::failed)
        loadImage();
}

void AsyncImageLoader::loadImage()
{
    // Loading is set first, so an appear() before this load ends starts no other one.
    setState(ImageState::loading);
    const auto url = parsedUrl();
    if (!url || !isLoadable(*url)) {
        setState(ImageState::failed);
        return;
    }
    if (auto cached = Cache::shared()->image(*url)) {
        setState(ImageState::image, *cached);
        return;
    }
    // The callback captures this directly; load checks the QPointer before calling it.
    runDetached(load(QPointer(this), *url, [this](EncodedImage picture) {
        const auto state = picture.isNull() ? ImageState::failed : ImageState::image;
        setState(state, std::move(picture));
    }));
}

void AsyncImageLoader::setState(ImageState state, EncodedImage image)
{
    // The same state with an equal image emits no signal.
    if (state == m_state && image == m_image)
        return;
    m_state = state;
    m_image = std::move(image);
    emit stateChanged();
}
