/*
 * Hands out the process-wide Cache held in a shared slot and looks up downloaded images by URL,
 * asserting that the caller is on the main thread.
 */
#include "services/Cache.h"

#include "models/SharedSlot.h"

#include <QCoreApplication>
#include <QThread>

namespace
{

SharedSlot<Cache>& sharedSlot()
{
    static SharedSlot<Cache> slot([] { return std::make_shared<Cache>(); });
    return slot;
}

} // namespace

std::shared_ptr<Cache> Cache::shared()
{
    return sharedSlot().get();
}

std::optional<EncodedImage> Cache::image(const QUrl& url) const
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    const auto found = cache.constFind(url);
    // An unknown URL gives no image; nothing is fetched here.
    if (found == cache.cend())
        return std::nullopt;
    return *found;
}
