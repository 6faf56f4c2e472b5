/*
 * Photo album double that stores each written image and calls the completion straight away with
 * the error set by `failWith`, or with none. Both fields are guarded by one mutex, and `images`
 * returns a copy.
 */
#pragma once

#include "platform/PhotoAlbum.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

// Keeps the images and completes at once with the outcome it was given.
class RecordingPhotoAlbum final : public PhotoAlbum
{
public:
    void writeImage(const QImage& image, Completion completion) override
    {
        std::optional<QString> error;
        {
            QMutexLocker lock(&m_mutex);
            m_images.append(image);
            error = m_error;
        }
        // The completion runs after the lock is released, so a completion that calls `images` or
        // `failWith` does not block on the non-recursive mutex.
        completion(error);
    }

    void failWith(std::optional<QString> error)
    {
        QMutexLocker lock(&m_mutex);
        m_error = std::move(error);
    }

    QList<QImage> images() const
    {
        QMutexLocker lock(&m_mutex);
        return m_images;
    }

private:
    mutable QMutex m_mutex;
    QList<QImage> m_images;
    std::optional<QString> m_error;
};
