#pragma once

#include <QCoreApplication>
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

// Holds one process-wide instance that start-up or a test can replace. The first read without
// an instance makes the default; setting null brings the default back at the next read. Safe
// from any thread; a replaced instance is released outside the lock, so its destructor may
// read the slot again.
template <typename T> class SharedSlot
{
public:
    explicit SharedSlot(std::function<std::shared_ptr<T>()> makeDefault)
        : m_makeDefault(std::move(makeDefault))
    {
    }

    std::shared_ptr<T> get()
    {
        std::lock_guard lock(m_mutex);
        if (!m_instance)
            m_instance = m_makeDefault();
        return m_instance;
    }

    void set(std::shared_ptr<T> instance)
    {
        {
            std::lock_guard lock(m_mutex);
            std::swap(m_instance, instance);
        }
        // `instance` now holds the previous one, released here.
    }

private:
    std::mutex m_mutex;
    std::function<std::shared_ptr<T>()> m_makeDefault;
    std::shared_ptr<T> m_instance;
};

// Empties the slot when the application object is destroyed, for an instance that must end
// before it (network access, the session bus, children of the application's objects).
template <typename T> void releaseWithApplication(SharedSlot<T>& slot)
{
    if (auto* application = QCoreApplication::instance())
        QObject::connect(application, &QObject::destroyed, [&slot] { slot.set(nullptr); });
}
