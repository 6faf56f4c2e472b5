/*
 * Covers the expand-image flow: the text form of ExpandRatio, and the ExpandImageView screen built
 * over an ExpandImageViewModel holding a photo, the expand tool and the fixture's session. The
 * screen loads in one QmlHarness and, when needed, the window's GenerationLayer in another, both
 * against HomeFixture's in-process backend. A tap on a ratio card starts a generation through the
 * session, and the test follows it by polling session.isBusy, the backend's recorded tool requests
 * and the shown popups.
 */
#include "HomeFixture.h"

#include "screens/expandimage/ExpandImageViewModel.h"

#include <QAbstractItemModelTester>

TEST(ExpandRatio, ParsesExactlyItsSevenRawValues)
{
    // The raw values in the order allCases must yield them, the same order the cards take on
    // screen.
    const QStringList raws { "1:1", "2:3", "3:2", "3:4", "4:3", "16:9", "9:16" };
    QStringList parsed;
    for (const ExpandRatio ratio : allCases<ExpandRatio>()) {
        parsed.append(rawValue(ratio));
        EXPECT_EQ(fromRawValue<ExpandRatio>(rawValue(ratio)), ratio);
        EXPECT_EQ(assetName(ratio), QStringLiteral("exapnd.") + rawValue(ratio));
    }
    EXPECT_EQ(parsed, raws);
    // Near misses must all be rejected: an unlisted ratio, the empty string, a trailing space and
    // other separators, so only an exact raw value parses.
    for (const char* text : { "16:10", "", "1:1 ", "9x16", "1/1", "ratio1x1" })
        EXPECT_EQ(fromRawValue<ExpandRatio>(QString::fromLatin1(text)), std::nullopt) << text;
}

namespace
{

class ExpandScreen : public HomeFixture
{
protected:
    QQuickItem* show()
    {
        // A small solid image is enough for the screen and gives the upload a non-empty image
        // field.
        QImage photo(60, 40, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        model = std::make_unique<ExpandImageViewModel>(photo, expandTool, &session);
        return harness.load(R"(
            import QtQuick
            import Quendra.Screens.ExpandImage
            ExpandImageView {})",
            { { QStringLiteral("viewModel"), QVariant::fromValue(model.get()) } });
    }

    // The window's processing screen, following the session.
    QQuickItem* processingOverlay()
    {
        layer.load(R"(
            import Quendra.Generation
            GenerationLayer {})",
            { { QStringLiteral("session"), QVariant::fromValue(&session) } });
        return layer.find(QStringLiteral("processingOverlay"));
    }

    QQuickItem* card(const QString& ratio) const { return harness.find(QStringLiteral("ratio.") + ratio); }

    const AITool expandTool { QStringLiteral("expand_image"), QStringLiteral("Expand"), QString(), false };
    std::unique_ptr<ExpandImageViewModel> model;
    QmlHarness harness;
    QmlHarness layer;
};

} // namespace

TEST_F(ExpandScreen, ShowsSevenCardsTwoPerRowInRatioOrder)
{
    ASSERT_NE(show(), nullptr);
    QAbstractItemModelTester cards(model->ratioCards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QStringList order { "1:1", "2:3", "3:2", "3:4", "4:3", "16:9", "9:16" };
    QList<QPointF> positions;
    for (const QString& ratio : order) {
        auto* button = card(ratio);
        ASSERT_NE(button, nullptr) << ratio.toStdString();
        EXPECT_EQ(button->size(), QSizeF(120, 120));
        EXPECT_EQ(button->property("text").toString(), ratio);
        auto* icon = harness.find(QStringLiteral("icon"), button);
        EXPECT_EQ(icon->size(), QSizeF(40, 40));
        positions.append(button->mapToScene({ 0, 0 }));
    }
    // Cards 0 to 5 form three rows of two: each pair shares a y, the left card has the smaller x,
    // and the next row's first card sits lower. Card 6 (9:16) starts a fourth row under the first
    // column.
    for (int row = 0; row < 3; ++row) {
        EXPECT_DOUBLE_EQ(positions[2 * row].y(), positions[2 * row + 1].y());
        EXPECT_LT(positions[2 * row].x(), positions[2 * row + 1].x());
        EXPECT_LT(positions[2 * row].y(), positions[2 * row + 2].y());
    }
    EXPECT_DOUBLE_EQ(positions[6].x(), positions[0].x());
    EXPECT_EQ(harness.find(QStringLiteral("navigationBar"))->property("title").toString(), QStringLiteral("Ratio"));
}

TEST_F(ExpandScreen, ARatioIsSentAsThePromptAndAFailureShowsForTwoSeconds)
{
    ASSERT_NE(show(), nullptr);
    backend().setToolAnswer({ { "error", "Could not expand" } });
    // The backend is one static instance shared by every test, so request and popup counts are
    // taken as baselines and compared relatively.
    const auto sent = backend().toolRequests().size();
    const auto popupsBefore = shownPopups().size();
    harness.click(card(QStringLiteral("9:16")));
    EXPECT_TRUE(session.isBusy());
    auto* processing = processingOverlay();
    // The overlay may not have its item yet, so the test waits for it before reading the title.
    ASSERT_TRUE(QmlHarness::waitFor([&] { return processing->property("item").value<QQuickItem*>() != nullptr; }));
    EXPECT_EQ(processing->property("item").value<QQuickItem*>()->property("shownTitle").toString(),
        QStringLiteral("Creating your box..."));
    ASSERT_TRUE(QmlHarness::waitFor([&] { return !session.isBusy(); }, 10000));
    ASSERT_EQ(backend().toolRequests().size(), sent + 1);
    const auto request = backend().toolRequests().constLast();
    // Returns the first value sent under name, or an empty array when the field is missing.
    const auto value = [&](const char* name) {
        for (const auto& [key, text] : request) {
            if (key == name)
                return text;
        }
        return QByteArray();
    };
    EXPECT_EQ(value("prompt"), "9:16");
    EXPECT_EQ(value("tool"), "expand_image");
    EXPECT_FALSE(value("image").isEmpty());
    // The toast is installed by a queued call, after the loading flag has dropped.
    ASSERT_TRUE(QmlHarness::waitFor([&] { return shownPopups().size() > popupsBefore; }));
    EXPECT_EQ(shownPopups().constLast().text, QStringLiteral("Could not expand"));
    // The expand screen's failure toast lasts 2 seconds, unlike the 3 used for a failed tool on
    // the home page.
    EXPECT_EQ(shownPopups().constLast().duration, 2);
    // The grid stays usable.
    harness.click(card(QStringLiteral("1:1")));
    ASSERT_TRUE(QmlHarness::waitFor([&] { return !session.isBusy(); }, 10000));
    EXPECT_EQ(backend().toolRequests().size(), sent + 2);
}
