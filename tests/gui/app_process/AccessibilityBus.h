#pragma once

#include <QDBusConnection>
#include <QPoint>
#include <QString>

#include <optional>

// Another process's controls as a screen reader finds them: over the accessibility bus of the
// session (AT-SPI), by accessible name, with their place in the window.
class AccessibilityBus
{
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // False when the session has no accessibility bus to join.
    bool isConnected() const;
    // Whether the process `process` shows a control to press named `name`.
    bool shows(qint64 process, const QString& name) const;
    // Whether it shows anything named `name`, a text as well as a control.
    bool showsText(qint64 process, const QString& name) const;
    // Whether that control is shown and can be used (not disabled).
    bool showsEnabled(qint64 process, const QString& name) const;
    // The centre of that control on the screen; none while it is not shown.
    std::optional<QPoint> centreOf(qint64 process, const QString& name) const;

private:
    QDBusConnection m_bus;
};
