#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

// Images downloaded from URLs, kept until the process ends. Main thread only.
class Cache : public QObject
{
    Q_OBJECT

public:
    static std::shared_ptr<Cache> shared();

    std::optional<QImage> image(const QUrl& url) const;

    // Filled by the remote image view with each downloaded image; no limit, no eviction.
    QHash<QUrl, QImage> cache;
};
