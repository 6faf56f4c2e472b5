#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>

// How long a slot's instance may live.
enum class SlotLifetime {
    process,
    // Ends before the application object does (network access, the session bus, children of
    // the application's objects): the slot empties when the application object is destroyed.
    application,
};

// Holds one process-wide instance that start-up or a test can replace. The first read without
// an instance makes the default; setting null brings the default back at the next read. Safe
// from any thread; a replaced instance is released outside the lock, so its destructor may
// read the slot again.
template <typename T> class SharedSlot
{
public:
    explicit SharedSlot(std::function<std::shared_ptr<T>()> makeDefault, SlotLifetime lifetime = SlotLifetime::process)
        : m_makeDefault(std::move(makeDefault))
        , m_lifetime(lifetime)
    {
    }

    // A slot for a service with more than one implementation: start-up installs how its default
    // is made (installServices), and reading it before that is a programming error.
    explicit SharedSlot(SlotLifetime lifetime = SlotLifetime::process)
        : m_lifetime(lifetime)
    {
    }

    std::shared_ptr<T> get()
    {
        std::lock_guard lock(m_mutex);
        if (!m_instance) {
            if (!m_makeDefault)
                qFatal("The shared %s was read before start-up installed it", typeid(T).name());
            m_instance = m_makeDefault();
            releaseWithApplication();
        }
        return m_instance;
    }

    // Replaces how the default is made; an instance already in the slot stays.
    void installDefault(std::function<std::shared_ptr<T>()> makeDefault)
    {
        std::lock_guard lock(m_mutex);
        m_makeDefault = std::move(makeDefault);
    }

    void set(std::shared_ptr<T> instance)
    {
        {
            std::lock_guard lock(m_mutex);
            std::swap(m_instance, instance);
            if (m_instance)
                releaseWithApplication();
        }
        // `instance` now holds the previous one, released here.
    }

private:
    // Called with the lock held; connects once per application object.
    void releaseWithApplication()
    {
        if (m_lifetime != SlotLifetime::application || m_application)
            return;
        m_application = QCoreApplication::instance();
        if (m_application)
            QObject::connect(m_application, &QObject::destroyed, [this] { set(nullptr); });
    }

    std::mutex m_mutex;
    std::function<std::shared_ptr<T>()> m_makeDefault;
    SlotLifetime m_lifetime;
    QPointer<QCoreApplication> m_application;
    std::shared_ptr<T> m_instance;
};
