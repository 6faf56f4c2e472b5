#include "support/QmlHarness.h"
#include "support/TestSupport.h"

#include "ui/AssetCatalogue.h"
#include "ui/Fonts.h"
#include "ui/RootViewModel.h"

#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"

namespace
{

// Pixels inside `item` (in points) that stand out from the colour at its top-left corner, which
// the label never covers: the icon and the title when they are drawn.
int inkPixels(const QImage& image, QQuickItem* item)
{
    const qreal scale = image.devicePixelRatio();
    const QRect area = QRectF(item->mapToScene(QPointF(0, 0)) * scale, item->size() * scale).toRect();
    const QColor ground = image.pixelColor(area.topLeft() + QPoint(2, 2));
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            const int difference = std::max({ std::abs(colour.red() - ground.red()),
                std::abs(colour.green() - ground.green()), std::abs(colour.blue() - ground.blue()) });
            if (difference > 80)
                ++ink;
        }
    }
    return ink;
}

} // namespace

TEST(TabBarPixels, EveryItemStaysDrawnWhileTheSelectionMovesAround)
{
    ASSERT_TRUE(loadApplicationFonts());
    QmlHarness harness(false);
    registerAssetImageProvider(harness.engine());
    RootViewModel model(Tab::home);
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        RootView {})",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(harness.window().rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);

    const QStringList tabs { QStringLiteral("home"), QStringLiteral("create"), QStringLiteral("dress"),
        QStringLiteral("settings") };
    // Every tab in turn, then back to the first, so each item loses the selection at least once.
    for (const QString& tapped : tabs + QStringList { tabs.first() }) {
        harness.click(harness.find(QStringLiteral("tab.") + tapped, view));
        ASSERT_EQ(model.pageRawValue(), tapped);
        QmlHarness::wait(400); // past the highlight's 0.2 s
        const QImage picture = harness.window().grabWindow();
        ASSERT_FALSE(picture.isNull());
        for (const QString& tab : tabs) {
            auto* label = harness.find(QStringLiteral("label"), harness.find(QStringLiteral("tab.") + tab, view));
            ASSERT_NE(label, nullptr);
            EXPECT_GT(inkPixels(picture, label), 40)
                << "tab " << tab.toStdString() << " after tapping " << tapped.toStdString();
        }
    }
    delete view; // before its view model
}
