#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Escape and Alt+Left, taken on the way back up from the control that has the keyboard's focus
// to the screen this item lies in (its nearest focus scope, the screen's view). Only the
// screen that holds the focus hears them, so a screen covered by another, or by a sheet, an
// alert or the processing screen, stays. Emits `activated` while the item is enabled and shown.
class BackKeys : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BackKeys(QQuickItem* parent = nullptr);
    ~BackKeys() override;

signals:
    void activated();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchScreen();

    QPointer<QQuickItem> m_screen;
};
