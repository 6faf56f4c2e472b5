/*
 * System log double that appends each entry under a mutex, so writes from any thread can be read
 * back in order.
 */
#pragma once

#include "platform/SystemLog.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

// Keeps the entries as they were written.
class RecordingSystemLog final : public SystemLog
{
public:
    void write(const SystemLogEntry& entry) override
    {
        QMutexLocker lock(&m_mutex);
        m_entries.append(entry);
    }

    // Returns a copy taken under the lock, so the caller can read it while writes go on.
    QList<SystemLogEntry> entries() const
    {
        QMutexLocker lock(&m_mutex);
        return m_entries;
    }

private:
    mutable QMutex m_mutex;
    QList<SystemLogEntry> m_entries;
};
