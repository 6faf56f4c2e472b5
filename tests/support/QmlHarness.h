#pragma once

#include "support/TestSupport.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

// Loads QML text into a phone-sized window, so views can be looked at and clicked in tests.
class QmlHarness
{
public:
    // With `blankAssets` every image asset is a blank square, so views need no catalogue.
    explicit QmlHarness(bool blankAssets = true);
    ~QmlHarness();

    QQmlEngine& engine() { return m_engine; }
    QQuickWindow& window() { return *m_window; }

    // Creates the object described by `qml` (a full document with its imports) inside the
    // window; the initial properties are set before the object completes.
    QQuickItem* load(const QByteArray& qml, const QVariantMap& properties = {});

    // The first descendant of `root` (or of the loaded item) with that objectName, through
    // both object children and visual children (delegates have no object parent).
    template <class T = QQuickItem> T* find(const QString& name, QObject* root = nullptr) const
    {
        return qobject_cast<T*>(findObject(name, root ? root : m_item));
    }
    static QObject* findObject(const QString& name, QObject* root);

    // Clicks the centre of an item with the left mouse button.
    void click(QQuickItem* item);
    // Holds the left mouse button on the centre of an item.
    void press(QQuickItem* item);
    void release(QQuickItem* item);

    // Spins the event loop until `condition` holds or `ms` pass; returns the condition.
    [[nodiscard]] static bool waitFor(const std::function<bool()>& condition, int ms = 3000);
    // Spins the event loop for `ms`.
    static void wait(int ms);

    // Lets the window draw for `settleMs`, then grabs it and saves it as `name` in the
    // screenshot folder (QUENDRA_SCREENSHOT_DIR) for a person to look at.
    QImage saveScreenshot(const QString& name, int settleMs = 800);
    // True when the colour at `point` (in points) of a grabbed window is within `tolerance` of
    // `expected` in each channel.
    static bool looksLike(const QImage& image, QPointF point, const QColor& expected, int tolerance = 12);
    // True when the item drew something in a grabbed window: its area is neither plain
    // `background` nor one flat colour.
    static bool drawsOver(const QImage& image, const QQuickItem* item, const QColor& background);

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<QQuickItem> m_item;
};

// A view test that fails on any warning Qt or QML reported while it ran.
class QmlViewTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
    }

    WarningCollector warnings;
    QmlHarness harness;
};
