#pragma once

#include <QObject>

#include <functional>
#include <memory>

// Keeps the screen saver away while asked to.
class ScreenSaverInhibitor
{
public:
    virtual ~ScreenSaverInhibitor() = default;
    virtual void inhibit() = 0;
    virtual void release() = 0;
};

// The screen-saver inhibit of the freedesktop session bus service; without a session bus or
// the service, the calls fail quietly and only the flag remains.
std::unique_ptr<ScreenSaverInhibitor> makeSessionBusScreenSaverInhibitor();

// The application's idle-timer switch: while disabled, the screen does not dim or lock.
// One application-wide flag. Main thread only.
class IdleTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        bool idleTimerDisabled READ isIdleTimerDisabled WRITE setIdleTimerDisabled NOTIFY idleTimerDisabledChanged)

public:
    explicit IdleTimer(std::unique_ptr<ScreenSaverInhibitor> inhibitor, QObject* parent = nullptr);
    ~IdleTimer() override;

    static std::shared_ptr<IdleTimer> shared();
    static void setShared(std::shared_ptr<IdleTimer> instance);
    // How the shared instance is made; start-up installs it.
    static void installDefault(std::function<std::shared_ptr<IdleTimer>()> makeDefault);

    bool isIdleTimerDisabled() const { return m_disabled; }
    void setIdleTimerDisabled(bool disabled);

signals:
    void idleTimerDisabledChanged();

private:
    std::unique_ptr<ScreenSaverInhibitor> m_inhibitor;
    bool m_disabled = false;
};
