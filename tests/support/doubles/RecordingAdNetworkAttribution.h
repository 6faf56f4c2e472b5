/*
 * Test double for postback updates that appends each update under a mutex and finishes the task at
 * once with the stored error. An empty error, the default, means the update succeeded; `failWith`
 * changes the answer for later calls only.
 */
#pragma once

#include "platform/AdNetworkAttribution.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

// Records each update and reports it as done, unless a failure was set.
class RecordingAdNetworkAttribution final : public AdNetworkAttribution
{
public:
    // The coroutine never suspends, so the caller's task is already complete when it is first
    // awaited.
    QCoro::Task<std::optional<QString>> updatePostbackConversionValue(PostbackUpdate update) override
    {
        QMutexLocker lock(&m_mutex);
        m_updates.append(update);
        co_return m_error;
    }

    QList<PostbackUpdate> updates() const
    {
        QMutexLocker lock(&m_mutex);
        return m_updates;
    }

    void failWith(std::optional<QString> error)
    {
        QMutexLocker lock(&m_mutex);
        m_error = std::move(error);
    }

private:
    // Guards both the update list and the error, so updates may come from another thread while the
    // test reads them.
    mutable QMutex m_mutex;
    QList<PostbackUpdate> m_updates;
    std::optional<QString> m_error;
};
