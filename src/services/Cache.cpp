#include "services/Cache.h"

#include <QCoreApplication>
#include <QThread>

Cache& Cache::shared()
{
    static Cache instance;
    return instance;
}

std::optional<QImage> Cache::image(const QUrl& url) const
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    const auto found = cache.constFind(url);
    if (found == cache.cend())
        return std::nullopt;
    return *found;
}
