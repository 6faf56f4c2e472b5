#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

#include <functional>

// Qt Quick's own accessible interface of an object, wrapped so a subclass can change some of
// its answers; everything else is Qt Quick's. Qt Quick's interface lives in the accessibility
// cache as well; it goes with the wrapper.
class QuickInterfaceWrapper : public QAccessibleInterface
{
public:
    QuickInterfaceWrapper(QObject* object, QAccessibleInterface* quickInterface);
    ~QuickInterfaceWrapper() override;

    bool isValid() const override { return m_object && m_quick->isValid(); }
    // Its own: the cache asks for it when Qt Quick's interface may already be gone.
    QObject* object() const override { return m_object; }
    QWindow* window() const override { return m_quick->window(); }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return m_quick->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return m_quick->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return m_quick->childAt(x, y); }
    QAccessibleInterface* parent() const override { return m_quick->parent(); }
    QAccessibleInterface* child(int index) const override { return m_quick->child(index); }
    int childCount() const override { return m_quick->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_quick->indexOfChild(child); }
    QString text(QAccessible::Text kind) const override { return m_quick->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override { m_quick->setText(kind, text); }
    QRect rect() const override { return m_quick->rect(); }
    QAccessible::Role role() const override { return m_quick->role(); }
    QAccessible::State state() const override { return m_quick->state(); }
    QColor foregroundColor() const override { return m_quick->foregroundColor(); }
    QColor backgroundColor() const override { return m_quick->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override { return m_quick->interface_cast(type); }

protected:
    QAccessibleInterface* quick() const { return m_quick; }

private:
    QPointer<QObject> m_object;
    QAccessibleInterface* m_quick;
    QAccessible::Id m_quickId;
};

// For an accessibility factory: Qt Quick's interface of `object` wrapped by `wrap`, or null
// when Qt Quick has none (or while Qt Quick's own factory is being asked, from inside this).
QAccessibleInterface* wrapQuickInterface(
    QObject* object, const std::function<QAccessibleInterface*(QAccessibleInterface* quickInterface)>& wrap);
