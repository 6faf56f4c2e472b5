#pragma once

#include "platform/UserNotice.h"
#include "services/ToastPresenter.h"

#include <QObject>
#include <QString>

#include <optional>

class QQuickItem;

// Announces each toast as it is installed, with or without views to show it on.
class PopupEvents : public QObject
{
    Q_OBJECT
signals:
    void installed(const QString& text, const std::optional<QString>& icon, double duration);
};

// Lays a short-lived toast over everything on the key window, one at a time: a request while
// one is shown is dropped, not queued. The toast lets touches through and removes itself when
// it has faded out.
class PopupPresenter
{
public:
    PopupPresenter() = delete;

    // May be called from any thread; the toast is installed on the main thread. A text longer
    // than a few sentences is cut after its first 300 characters.
    static void show(const QString& text, const std::optional<QString>& icon = std::nullopt, double duration = 2);
    static void dismiss();

    // Draws a toast once out of sight on the key window, so that the first real one does not
    // wait while the graphics driver builds what drawing it takes (the software OpenGL
    // driver compiles its shaders on first use). Main thread only.
    static void prepare();

    static bool isShown();
    static QQuickItem* currentPopup();

    // Main thread only.
    static PopupEvents& events();
};

// The desktop parts' notices, as toasts.
class ToastUserNotice final : public UserNotice
{
public:
    void show(const QString& text) override { PopupPresenter::show(text); }
};

// The screens' toasts, one at a time as PopupPresenter shows them.
class PopupToastPresenter final : public ToastPresenter
{
public:
    void showToast(const QString& text, double seconds) override { PopupPresenter::show(text, std::nullopt, seconds); }
};
