#include "QmlHarness.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QTest>

#include <gtest/gtest.h>

QmlHarness::QmlHarness()
    : window_(std::make_unique<QQuickWindow>())
{
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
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
    component.setData(qml, QUrl(QStringLiteral("qrc:/tests/Harness.qml")));
    QObject* object = component.createWithInitialProperties(properties);
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    item_ = qobject_cast<QQuickItem*>(object);
    if (item_) {
        item_->setParentItem(window_->contentItem());
        item_->setSize(window_->size());
    }
    return item_;
}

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
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(10);
    }
    return true;
}

void QmlHarness::wait(int ms)
{
    QTest::qWait(ms);
}
