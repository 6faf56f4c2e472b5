#include "platform/ControlAccessibility.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>

namespace
{

bool isControl(const QObject* object)
{
    return object->inherits("QQuickControl") || object->inherits("QQuickTextInput")
        || object->inherits("QQuickTextEdit");
}

// Qt Quick's own interface of a control with the enabled state added; everything else is its.
class EnabledAwareInterface : public QAccessibleInterface
{
public:
    EnabledAwareInterface(QQuickItem* item, QAccessibleInterface* quickInterface)
        : m_item(item)
        , m_quick(quickInterface)
        , m_quickId(QAccessible::uniqueId(quickInterface))
    {
        QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent event(item, changed);
            QAccessible::updateAccessibility(&event);
        });
    }

    // Qt Quick's interface lives in the accessibility cache as well; it goes with this one.
    ~EnabledAwareInterface() override
    {
        if (QAccessible::accessibleInterface(m_quickId) == m_quick)
            QAccessible::deleteAccessibleInterface(m_quickId);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = m_quick->state();
        if (m_item && !m_item->isEnabled())
            state.disabled = true;
        return state;
    }

    bool isValid() const override { return m_item && m_quick->isValid(); }
    // Its own: the cache asks for it when Qt Quick's interface may already be gone.
    QObject* object() const override { return m_item; }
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
    QColor foregroundColor() const override { return m_quick->foregroundColor(); }
    QColor backgroundColor() const override { return m_quick->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override { return m_quick->interface_cast(type); }

private:
    QPointer<QQuickItem> m_item;
    QAccessibleInterface* m_quick;
    QAccessible::Id m_quickId;
};

QAccessibleInterface* controlInterface(const QString&, QObject* object)
{
    // Set while Qt Quick's own factory makes the interface this one wraps.
    static bool askingQuick = false;
    auto* item = qobject_cast<QQuickItem*>(object);
    if (askingQuick || !item || !isControl(item))
        return nullptr;
    askingQuick = true;
    QAccessibleInterface* quickInterface = QAccessible::queryAccessibleInterface(item);
    askingQuick = false;
    return quickInterface ? new EnabledAwareInterface(item, quickInterface) : nullptr;
}

} // namespace

void installControlAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(controlInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
