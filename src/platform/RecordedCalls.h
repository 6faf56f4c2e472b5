#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

// The calls a recorded stand-in received, in order, each also logged as one line.
class RecordedCalls
{
public:
    explicit RecordedCalls(const QLoggingCategory& category)
        : m_category(category)
    {
    }

    // `call` is what tests compare; `logLine` never carries a secret.
    void record(const QString& call, const QString& logLine)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_calls.append(call);
        }
        qCInfo(m_category).noquote() << logLine;
    }

    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
    }

private:
    const QLoggingCategory& m_category;
    mutable QMutex m_mutex;
    QStringList m_calls;
};
