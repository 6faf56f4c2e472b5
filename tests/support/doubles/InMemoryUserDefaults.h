/*
 * Stores values by key in a hash guarded by a mutex. synchronize writes nothing but counts its
 * calls for tests to check. A missing key reads back as an invalid QVariant.
 */
#pragma once

#include "platform/UserDefaults.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

// User defaults in memory, synchronisations counted.
class InMemoryUserDefaults final : public UserDefaults
{
public:
    QVariant object(const QString& key) const override
    {
        QMutexLocker lock(&m_mutex);
        return m_values.value(key);
    }

    void setObject(const QVariant& value, const QString& key) override
    {
        QMutexLocker lock(&m_mutex);
        // Setting a key again replaces its value.
        m_values.insert(key, value);
    }

    void synchronize() override
    {
        QMutexLocker lock(&m_mutex);
        ++m_synchronizeCount;
    }

    int synchronizeCount() const
    {
        QMutexLocker lock(&m_mutex);
        return m_synchronizeCount;
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, QVariant> m_values;
    int m_synchronizeCount = 0;
};
