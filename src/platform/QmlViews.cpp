/*
 * Helpers for Qt Quick items. createQmlItem builds an item with the application's engine and hands
 * it to C++ ownership. matchParentSize attaches a follower object that tracks the current parent's
 * size. fillParent anchors an item to its parent. platformQmlUrl builds resource URLs for the
 * platform's QML files.
 */
#include "platform/QmlViews.h"

#include "platform/Application.h"
#include "platform/PlatformLook.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>

QQuickItem* createQmlItem(const QUrl& url, const QVariantMap& properties)
{
    QQmlEngine* engine = Application::shared()->qmlEngine();
    if (!engine)
        qFatal("No QML engine to build %s", qPrintable(url.toString()));
    registerPlatformLook();
    QQmlComponent component(engine, url);
    QObject* object = component.createWithInitialProperties(properties);
    auto* item = qobject_cast<QQuickItem*>(object);
    // A file whose root is not an item is deleted before the process stops.
    if (!item) {
        delete object;
        qFatal("Could not build %s: %s", qPrintable(url.toString()), qPrintable(component.errorString()));
    }
    // Without C++ ownership, the QML garbage collector could delete an item that has no parent.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

namespace
{

// Follows the size of whichever item is the child's parent at the moment.
class ParentSizeFollower : public QObject
{
public:
    // Parented to the child, so the follower is deleted with it.
    explicit ParentSizeFollower(QQuickItem* child)
        : QObject(child)
        , m_child(child)
    {
        connect(child, &QQuickItem::parentChanged, this, [this] { attach(); });
        attach();
    }

private:
    void attach()
    {
        // The old parent's connections are dropped first, so a former parent's resizes no longer
        // affect the child.
        disconnect(m_width);
        disconnect(m_height);
        QQuickItem* parent = m_child->parentItem();
        if (!parent)
            return;
        m_width = connect(parent, &QQuickItem::widthChanged, this, [this] { follow(); });
        m_height = connect(parent, &QQuickItem::heightChanged, this, [this] { follow(); });
        follow();
    }

    void follow()
    {
        if (QQuickItem* parent = m_child->parentItem())
            m_child->setSize(parent->size());
    }

    QQuickItem* m_child;
    QMetaObject::Connection m_width;
    QMetaObject::Connection m_height;
};

} // namespace

void matchParentSize(QQuickItem* child)
{
    new ParentSizeFollower(child);
}

void fillParent(QQuickItem* child)
{
    // The parent is read now; the anchor stays on that item even if the child is moved elsewhere
    // later.
    QQmlProperty(child, QStringLiteral("anchors.fill")).write(QVariant::fromValue(child->parentItem()));
}

QUrl platformQmlUrl(const QString& fileName)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quendra/Platform/") + fileName);
}
