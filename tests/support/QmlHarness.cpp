/*
 * Loads QML text into a shown 390x844 window and drives it like a user. load creates the item with
 * its initial properties and parents it to the window's content item. findObject searches both
 * object and visual children, and click, press and release send left-button events at an item's
 * centre in scene coordinates. The screenshot helpers grab the window, save it, and judge from
 * sampled pixels whether an item drew anything. The harness deletes the loaded item when it is
 * destroyed.
 */
#include "support/QmlHarness.h"

#include <QDir>

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQuickImageProvider>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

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
        // Ignores the requested name and size; `size` reports the real 24x24 back to the engine.
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        *size = image.size();
        return image;
    }
};

} // namespace

QmlHarness::QmlHarness(bool blankAssets)
    : m_window(std::make_unique<QQuickWindow>())
{
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (blankAssets)
        m_engine.addImageProvider(QStringLiteral("asset"), new BlankAssets);
    m_window->resize(390, 844);
    m_window->show();
}

QmlHarness::~QmlHarness()
{
    // m_item is a QPointer, so this does nothing when the item was already destroyed.
    delete m_item;
}

QQuickItem* QmlHarness::load(const QByteArray& qml, const QVariantMap& properties)
{
    QQmlComponent component(&m_engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/tests/Harness.qml")));
    if (!component.isReady()) {
        // A component that does not compile records a failure, and the caller continues with null.
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    QObject* object = component.createWithInitialProperties(properties);
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    // If the created object is not a QQuickItem, m_item is null and load returns null.
    m_item = qobject_cast<QQuickItem*>(object);
    if (m_item) {
        m_item->setParentItem(m_window->contentItem());
        // Only an item with neither width nor height is stretched to the window; a root with width
        // 200 and height 0 keeps its size.
        if (m_item->width() == 0 && m_item->height() == 0)
            m_item->setSize(m_window->size());
    }
    return m_item;
}

QObject* QmlHarness::findObject(const QString& name, QObject* root)
{
    // The search is breadth-first, so the shallowest match wins. `seen` stops an object that is
    // both an object child and a visual child from being visited twice. The root itself is never
    // returned, even when its name matches.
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

static QPoint centreOf(QQuickItem* item)
{
    // The centre is rounded to whole scene points, e.g. an item 101 wide at x 0 gives x 51 (50.5
    // rounded).
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void QmlHarness::click(QQuickItem* item)
{
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

void QmlHarness::press(QQuickItem* item)
{
    QTest::mousePress(m_window.get(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

void QmlHarness::release(QQuickItem* item)
{
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

bool QmlHarness::waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // The condition is polled in 10 ms steps, so waitFor can run past `ms` by about one step
        // plus the condition's own cost.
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

QImage QmlHarness::saveScreenshot(const QString& name, int settleMs)
{
    wait(settleMs);
    // The environment variable overrides the default folder under the system temporary directory.
    const QString folder = qEnvironmentVariable("QUENDRA_SCREENSHOT_DIR", QDir::temp().filePath("quendra-screenshots"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QImage image = window().grabWindow();
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return image;
}

bool QmlHarness::drawsOver(const QImage& image, const QQuickItem* item, const QColor& background)
{
    // The window is measured in points, e.g. a 780x1688 grab at ratio 2 gives 390x844.
    const QRectF window(QPointF(), QSizeF(image.size()) / image.devicePixelRatio());
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).intersected(window);
    // Drawn content is neither the plain background nor one flat colour (as a black,
    // never-rendered window would be).
    std::optional<QColor> first;
    bool unlikeBackground = false;
    bool varied = false;
    // Samples every 2 points. The outer loop stops once both tests hold, but a row that has
    // started is always finished.
    for (qreal y = area.top(); y < area.bottom() && !(unlikeBackground && varied); y += 2) {
        for (qreal x = area.left(); x < area.right(); x += 2) {
            const QPointF point(x, y);
            unlikeBackground = unlikeBackground || !looksLike(image, point, background);
            // The first sampled colour is the reference for deciding whether the area is one flat
            // colour.
            if (!first)
                first = image.pixelColor((point * image.devicePixelRatio()).toPoint());
            else
                varied = varied || !looksLike(image, point, *first);
        }
    }
    return unlikeBackground && varied;
}

bool QmlHarness::looksLike(const QImage& image, QPointF point, const QColor& expected, int tolerance)
{
    const QColor found = image.pixelColor((point * image.devicePixelRatio()).toPoint());
    // Each of red, green and blue must differ by strictly less than the tolerance; alpha is not
    // compared.
    return std::abs(found.red() - expected.red()) < tolerance && std::abs(found.green() - expected.green()) < tolerance
        && std::abs(found.blue() - expected.blue()) < tolerance;
}
