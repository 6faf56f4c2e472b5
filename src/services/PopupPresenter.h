#pragma once

#include <QList>
#include <QString>

#include <optional>

class QQuickItem;

// One accepted popup request.
struct PopupRecord {
    QString text;
    std::optional<QString> icon;
    double duration = 0;
};

// Lays a short-lived toast over everything on the key window, one at a time: a request while
// one is shown is dropped, not queued. The toast lets touches through and removes itself when
// it has faded out.
class PopupPresenter
{
public:
    PopupPresenter() = delete;

    // May be called from any thread; the toast is installed on the main thread.
    static void show(const QString& text, const std::optional<QString>& icon = std::nullopt, double duration = 2);
    static void dismiss();

    static bool isShown();
    static QQuickItem* currentPopup();

    // Every accepted request of this process, oldest first (what tests read back).
    static QList<PopupRecord> shownPopups();
    static void clearShownPopups();
};
