#pragma once

#include "models/EncodedImage.h"

#include <QHash>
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

    std::optional<EncodedImage> image(const QUrl& url) const;

    // Filled by the remote image view with each downloaded image; no limit, no eviction. The
    // pictures stay encoded: a catalogue's worth of bitmaps would hold hundreds of megabytes.
    QHash<QUrl, EncodedImage> cache;
};
