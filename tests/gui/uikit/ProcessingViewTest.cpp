/*
 * Tests ProcessingView's title and its timing. With a title, that title is fixed. Without one, a
 * titleSource object rotates through the activity messages on messageInterval, and shownTitle
 * follows it with a cross-fade. The tests also check that the titleSource goes with the view, that
 * the icon pulses in a few scale steps, and that the fixed texts are shown. activityMessages gives
 * the full set that any rotated title must belong to.
 */
#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include "models/StyleOptions.h"

#include <QPointer>

#include <algorithm>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

QStringList activityMessages()
{
    QStringList messages;
    // Collects the message of every AcitvityText case listed by allCases.
    for (AcitvityText text : allCases<AcitvityText>())
        messages.append(message(text));
    return messages;
}

using Processing = QmlViewTest;

} // namespace

TEST_F(Processing, GivenTitleIsShownAndNeverRotates)
{
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        ProcessingView { title: "Drawing the details..."; messageInterval: 20 })");
    ASSERT_NE(view, nullptr);
    // At a 20 ms interval, 150 ms spans several ticks, so an unchanged title shows it does not
    // rotate.
    QmlHarness::wait(150);
    EXPECT_EQ(view->property("shownTitle").toString(), QStringLiteral("Drawing the details..."));
    auto* source = harness.find<QObject>(QStringLiteral("titleSource"), view);
    EXPECT_FALSE(source->property("rotating").toBool());

    // The title is the one given at creation: later changes of the bound value are not shown.
    view->setProperty("title", QStringLiteral("Adding the colours..."));
    // 600 ms outlasts the half-second cross-fade, so a title change would already have shown.
    QmlHarness::wait(600);
    EXPECT_EQ(view->property("shownTitle").toString(), QStringLiteral("Drawing the details..."));
    EXPECT_FALSE(source->property("rotating").toBool());
}

TEST_F(Processing, WithoutTitleShowsActivityMessagesThatChangeOnTheTimer)
{
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        ProcessingView { messageInterval: 20 })");
    ASSERT_NE(view, nullptr);
    const QStringList messages = activityMessages();
    auto* source = harness.find<QObject>(QStringLiteral("titleSource"), view);
    // A title from the messages is already set when the view loads, and rotation is on.
    const QString first = source->property("title").toString();
    EXPECT_TRUE(messages.contains(first)) << first.toStdString();
    EXPECT_TRUE(source->property("rotating").toBool());
    // Collects distinct titles until there are three, which shows the message changed at least
    // twice.
    QSet<QString> seen { first };
    EXPECT_TRUE(QmlHarness::waitFor([&] {
        seen.insert(source->property("title").toString());
        return seen.size() >= 3;
    })) << "the title rotates every 20 ms";
    for (const auto& shown : seen)
        EXPECT_TRUE(messages.contains(shown)) << shown.toStdString();
    // The shown line follows with its half-second cross-fade.
    EXPECT_TRUE(QmlHarness::waitFor([&] { return messages.contains(view->property("shownTitle").toString()); }));
}

TEST_F(Processing, TimerGoesAwayWithTheView)
{
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        ProcessingView { messageInterval: 20 })");
    // The QPointer goes null when its object is destroyed, so deleting the view must take the
    // titleSource with it.
    QPointer<QObject> source = harness.find<QObject>(QStringLiteral("titleSource"), view);
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->property("rotating").toBool());
    delete view;
    EXPECT_FALSE(source);
    // The wait spans three 20 ms intervals after the deletion.
    QmlHarness::wait(60);
}

TEST_F(Processing, IconPulsesAndFixedTextsAreShown)
{
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        ProcessingView { title: "Working" })");
    auto* icon = harness.find(QStringLiteral("generateIcon"), view);
    EXPECT_DOUBLE_EQ(icon->width(), 40.0);
    // Every change of the scale redraws the window: the pulse goes in a few steps, not a new
    // scale every frame.
    QList<double> scales;
    // Records every scale the icon takes over 1100 ms: it peaks at 1.03, returns to 1.0, and
    // changes at most six times.
    QObject::connect(icon, &QQuickItem::scaleChanged, [&] { scales.append(icon->scale()); });
    QmlHarness::wait(1100);
    ASSERT_FALSE(scales.isEmpty());
    EXPECT_NEAR(*std::max_element(scales.cbegin(), scales.cend()), 1.03, 1e-9);
    EXPECT_NEAR(*std::min_element(scales.cbegin(), scales.cend()), 1.0, 1e-9);
    EXPECT_LE(scales.size(), 6) << "one pulse, up and down";
    QStringList texts;
    // Gathers the text of every Text item under the view, at any depth.
    for (auto* item : view->findChildren<QQuickItem*>()) {
        if (item->inherits("QQuickText"))
            texts.append(item->property("text").toString());
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Please don’t close the app while\nwe work our magic")));
    EXPECT_TRUE(texts.contains(QStringLiteral("It usually takes about 2-5 minutes")));
}
