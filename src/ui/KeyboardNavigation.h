#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// What views tell the keyboard navigation about themselves, as `KeyboardNavigation.<name>`.
class KeyboardNavigationAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    // On an item holding controls: a control reached by Tab brings all of it into view.
    Q_PROPERTY(bool revealWhole READ revealWhole WRITE setRevealWhole NOTIFY revealWholeChanged)
    // On a Flickable: how much of its top the bars floating over it cover.
    Q_PROPERTY(qreal coveredTop READ coveredTop WRITE setCoveredTop NOTIFY coveredTopChanged)
    // On an item view that makes its delegates in any order (scrolling up makes earlier ones
    // last): Tab and Backtab visit them by their `index`.
    Q_PROPERTY(bool tabsInModelOrder READ tabsInModelOrder WRITE setTabsInModelOrder NOTIFY tabsInModelOrderChanged)

public:
    using QObject::QObject;

    bool revealWhole() const { return m_revealWhole; }
    void setRevealWhole(bool revealWhole);
    qreal coveredTop() const { return m_coveredTop; }
    void setCoveredTop(qreal coveredTop);
    bool tabsInModelOrder() const { return m_tabsInModelOrder; }
    void setTabsInModelOrder(bool tabsInModelOrder);

signals:
    void revealWholeChanged();
    void coveredTopChanged();
    void tabsInModelOrderChanged();

private:
    bool m_revealWhole = false;
    qreal m_coveredTop = 0;
    bool m_tabsInModelOrder = false;
};

// What desktop users expect of the keyboard in the window this item lies in: Return and Enter
// press the focused button as Space does, a control reached by Tab is scrolled into view
// (clear of the bars over its Flickable, with the item around it that asks to show whole), and
// the control that has the keyboard's focus is told (`markedRect`, in this item's coordinates)
// so that one mark can be drawn around it.
class KeyboardNavigation : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(KeyboardNavigationAttached)
    Q_PROPERTY(bool marked READ marked NOTIFY markedChanged)
    Q_PROPERTY(QRectF markedRect READ markedRect NOTIFY markedRectChanged)

public:
    explicit KeyboardNavigation(QQuickItem* parent = nullptr);
    ~KeyboardNavigation() override;

    bool marked() const { return m_marked; }
    QRectF markedRect() const { return m_markedRect; }

    static KeyboardNavigationAttached* qmlAttachedProperties(QObject* object);

    // Room kept between a control scrolled into view and the edges, where bars may float.
    static constexpr qreal verticalRoom = 100;
    static constexpr qreal horizontalRoom = 16;

signals:
    void markedChanged();
    void markedRectChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);
    void focusMoved();
    void updateMark();
    // Sends the key event again as Space when the focused item is a button; true when sent.
    bool pressAsSpace(const QKeyEvent& event);

    QPointer<QQuickWindow> m_window;
    bool m_tabbing = false;
    bool m_marked = false;
    QRectF m_markedRect;
};
