/*
 * Renders small QML windows through the Gradients fixture and reads pixels back to check the app's
 * gradients and the hollow GradientRing. Each test calls show with QML text, grabs the window's
 * frame, and compares chosen pixels using near, which allows for rounding by the rasteriser. The
 * second test also changes a gradient stop while running and polls until the ring repaints.
 */
#include "ui/Colors.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// Channels may differ by the rounding of the rasteriser.
::testing::AssertionResult near(QRgb actual, QColor expected)
{
    // Alpha is not compared; each of the three colour channels may be off by up to 6.
    const int tolerance = 6;
    if (std::abs(qRed(actual) - expected.red()) <= tolerance && std::abs(qGreen(actual) - expected.green()) <= tolerance
        && std::abs(qBlue(actual) - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QColor(actual).name().toStdString() << " is not "
                                         << expected.name().toStdString();
}

// A window made from QML text, shown on screen.
class Gradients : public ::testing::Test
{
protected:
    // The helper uses ASSERT, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test when
    // the window fails to build or to appear.
    void show(const QByteArray& qml)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(qml, QUrl());
        object.reset(component.create());
        window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // The engine is declared before the object, so the object is destroyed first and never
    // outlives the engine that made it; window points into the object and owns nothing.
    QQmlEngine engine;
    std::unique_ptr<QObject> object;
    QQuickWindow* window = nullptr;
};

} // namespace

TEST_F(Gradients, AccentRunsAcrossAndGlossRunsCornerToCornerOfTheSquare)
{
    ASSERT_NO_FATAL_FAILURE(show("import QtQuick\nimport Quendra.Ui\n"
                                 "Window {\n"
                                 "  width: 200; height: 100; visible: true; color: \"black\"\n"
                                 "  Rectangle { width: 200; height: 50; gradient: AppGradient {} }\n"
                                 "  GradientRing {\n"
                                 "    y: 50; width: 200; height: 50; lineWidth: 25\n"
                                 "    squeezedDiagonal: true; gradient: DiagonalGlossGradient {}\n"
                                 "  }\n"
                                 "}"));
    const QImage frame = window->grabWindow();
    ASSERT_EQ(frame.size(), QSize(200, 100));

    // The accent gradient runs from left to right, from the app colour at the left edge to app3 at
    // the right.
    EXPECT_TRUE(near(frame.pixel(0, 25), namedColor(ColorName::app)));
    EXPECT_TRUE(near(frame.pixel(199, 25), namedColor(ColorName::app3)));

    // In the 200 by 50 gloss (a ring wide enough to fill it) the bands run parallel to the line from its top-right to
    // its bottom-left corner: the clear middle lies on that line, the white ends at the other two corners.
    EXPECT_TRUE(near(frame.pixel(0, 50), Qt::white));
    EXPECT_TRUE(near(frame.pixel(199, 99), Qt::white));
    EXPECT_TRUE(near(frame.pixel(199, 50), Qt::black));
    EXPECT_TRUE(near(frame.pixel(100, 75), Qt::black));
    EXPECT_TRUE(near(frame.pixel(0, 99), Qt::black));
}

TEST_F(Gradients, RingIsHollowPaintsItsLineAlongTheGradientAndFollowsItsStops)
{
    ASSERT_NO_FATAL_FAILURE(show("import QtQuick\nimport Quendra.Ui\n"
                                 "Window {\n"
                                 "  width: 100; height: 40; visible: true; color: \"black\"\n"
                                 "  property alias first: first\n"
                                 "  GradientRing {\n"
                                 "    anchors.fill: parent; lineWidth: 4\n"
                                 "    start: Qt.point(0, 0); end: Qt.point(100, 0)\n"
                                 "    gradient: Gradient {\n"
                                 "      GradientStop { id: first; position: 0; color: \"red\" }\n"
                                 "      GradientStop { position: 1; color: \"blue\" }\n"
                                 "    }\n"
                                 "  }\n"
                                 "}"));
    // The gradient runs from (0,0) to (100,0), so the colour depends only on x.
    QImage frame = window->grabWindow();
    ASSERT_EQ(frame.size(), QSize(100, 40));

    EXPECT_TRUE(near(frame.pixel(1, 20), Qt::red));
    EXPECT_TRUE(near(frame.pixel(98, 20), Qt::blue));
    // Halfway along, red and blue mix to about (127, 0, 128).
    EXPECT_TRUE(near(frame.pixel(50, 1), QColor(127, 0, 128)));
    EXPECT_TRUE(near(frame.pixel(50, 20), Qt::black)) << "only the line is painted";
    EXPECT_TRUE(near(frame.pixel(6, 20), Qt::black)) << "the line is 4 wide, inside the bounds";

    object->property("first").value<QObject*>()->setProperty("color", QColor(Qt::green));
    // Repainting does not happen at once, so each poll grabs a new frame, for up to two seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            frame = window->grabWindow();
            return near(frame.pixel(1, 20), Qt::green);
        },
        2000))
        << "a changed stop repaints the ring";
}
