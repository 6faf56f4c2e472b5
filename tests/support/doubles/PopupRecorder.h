#pragma once

#include "services/PopupPresenter.h"

#include <QList>
#include <QObject>

#include <optional>

// One toast PopupPresenter installed.
struct ShownPopup {
    QString text;
    std::optional<QString> icon;
    double duration = 0;
};

namespace popup_recorder_detail
{

inline QList<ShownPopup>& recorded()
{
    static QList<ShownPopup> popups;
    static QObject receiver;
    static const bool listening = [] {
        QObject::connect(&PopupPresenter::events(), &PopupEvents::installed, &receiver,
            [](const QString& text, const std::optional<QString>& icon, double duration) {
                popups.append({ text, icon, duration });
            });
        return true;
    }();
    Q_UNUSED(listening);
    return popups;
}

} // namespace popup_recorder_detail

// The toasts installed since the first call of either function, oldest first. Main thread.
inline QList<ShownPopup> shownPopups()
{
    return popup_recorder_detail::recorded();
}

inline void clearShownPopups()
{
    popup_recorder_detail::recorded().clear();
}
