#pragma once

#include "services/PopupPresenter.h"

#include <QList>
#include <QObject>

#include <utility>

// The toasts PopupPresenter installs while it lives: text and duration, oldest first.
class PopupRecorder
{
public:
    using Popup = std::pair<QString, double>;

    PopupRecorder()
    {
        QObject::connect(&PopupPresenter::events(), &PopupEvents::installed, &m_receiver,
            [this](const QString& text, double duration) {
                m_popups.append({ text, duration });
            });
    }

    QList<Popup> popups() const { return m_popups; }
    QStringList texts() const
    {
        QStringList texts;
        for (const auto& popup : m_popups)
            texts.append(popup.first);
        return texts;
    }
    void clear() { m_popups.clear(); }

private:
    QObject m_receiver;
    QList<Popup> m_popups;
};
