/*
 * Hosts QML snippets for tests in a 390 × 844 window and gives helpers to find, click, press and
 * release items and to wait. `load` compiles the snippet, creates it with initial properties,
 * parents it to the window's content item and keeps it as the item the destructor deletes.
 * Problems while loading are recorded as test failures, not thrown. Optionally every "asset" image
 * request is answered with a blank square, so tests need no real pictures.
 */
#include "QmlHarness.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQuickImageProvider>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// Stands in for the application's picture catalogue: every name is a small white square.
class BlankAssets : public QQuickImageProvider
{
public:
    BlankAssets()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }

    QImage requestImage(const QString&, QSize* size, const QSize&) override
    {
        // The requested size is ignored; every answer is 24 × 24 and `size` reports that.
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        *size = image.size();
        return image;
    }
};

} // namespace

QmlHarness::QmlHarness(bool blankAssets)
    : window_(std::make_unique<QQuickWindow>())
{
    // Lets snippets import the application's QML modules from the resource system.
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (blankAssets)
        engine_.addImageProvider(QStringLiteral("asset"), new BlankAssets);
    window_->resize(390, 844);
    window_->show();
}

QmlHarness::~QmlHarness()
{
    delete item_;
}

QQuickItem* QmlHarness::load(const QByteArray& qml, const QVariantMap& properties)
{
    QQmlComponent component(&engine_);
    // The resource URL gives the snippet a base for resolving relative paths.
    component.setData(qml, QUrl(QStringLiteral("qrc:/tests/Harness.qml")));
    if (!component.isReady()) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    QObject* object = component.createWithInitialProperties(properties);
    // A null object still returns normally, as null, so callers must check it.
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    item_ = qobject_cast<QQuickItem*>(object);
    if (item_) {
        item_->setParentItem(window_->contentItem());
        // A root item with no size of its own is given the window's size.
        if (item_->width() == 0 && item_->height() == 0)
            item_->setSize(window_->size());
    }
    return item_;
}

QObject* QmlHarness::findObject(const QString& name, QObject* root)
{
    // Breadth first over both QObject children and visual child items; `seen` stops an item
    // reached both ways from being visited twice, and the root itself never matches.
    QList<QObject*> pending { root };
    QSet<QObject*> seen;
    while (!pending.isEmpty()) {
        QObject* object = pending.takeFirst();
        if (!object || seen.contains(object))
            continue;
        seen.insert(object);
        if (object != root && object->objectName() == name)
            return object;
        pending.append(object->children());
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            for (QQuickItem* child : item->childItems())
                pending.append(child);
        }
    }
    return nullptr;
}

// `toPoint` rounds the scene coordinates to whole points for the mouse events.
static QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void QmlHarness::click(QQuickItem* item)
{
    QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

void QmlHarness::press(QQuickItem* item)
{
    QTest::mousePress(window_.get(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

void QmlHarness::release(QQuickItem* item)
{
    QTest::mouseRelease(window_.get(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

bool QmlHarness::waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before the time, so a condition that already holds returns true at
    // once; it is polled every 10 ms while events are processed.
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

void QmlHarness::wait(int ms)
{
    // Processes events while waiting rather than sleeping.
    QTest::qWait(ms);
}
