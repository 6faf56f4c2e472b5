#include "support/QmlHarness.h"
#include "support/TestSupport.h"
#include "support/doubles/FakeRemoteConfigSource.h"

#include "platform/EventAnalyticsClient.h"
#include "platform/ImagePickerController.h"
#include "platform/UserDefaults.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "services/AnalyticsService.h"
#include "services/RemoteService.h"
#include "services/Storage.h"
#include "ui/AssetCatalogue.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QPainter>
#include <QQuickStyle>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"
#include "support/doubles/InMemoryUserDefaults.h"

namespace
{

// A photo-like picture: a sky over a warm ground with a round subject.
QImage samplePhoto(int width, int height)
{
    QImage photo(width, height, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(0.6, QColor(240, 200, 150));
    sky.setColorAt(1, QColor(120, 80, 40));
    painter.fillRect(photo.rect(), sky);
    painter.setBrush(QColor(230, 90, 60));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(width / 2.0, height * 0.55), width * 0.22, width * 0.22);
    return photo;
}

class FlowScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loadApplicationFonts());
        registerAssetImageProvider(harness.engine());
        AnalyticsService::setShared(std::make_unique<AnalyticsService>(
            std::make_shared<EventAnalyticsClient>(), std::make_shared<EventAnalyticsClient>()));
        Storage::shared().setUserDefaults(std::make_shared<InMemoryUserDefaults>());
        auto config = std::make_shared<FakeRemoteConfigSource>();
        config->activated.insert(
            QStringLiteral("app_config"), QStringLiteral(R"({"numberOfImages":1,"timeout":60,"showWaterMark":true})"));
        RemoteService::setShared(config);
    }

    std::shared_ptr<GeneratorPayload> payload()
    {
        auto made = std::make_shared<GeneratorPayload>();
        made->style = Style { "toon", "Toon", QString(), true, std::nullopt };
        made->section.styles = { Style { "clay", "Clay", QString(), true, std::nullopt }, made->style,
            Style { "lego", "Lego", QString(), true, std::nullopt } };
        return made;
    }

    QmlHarness harness { false };
};

} // namespace

TEST_F(FlowScreenshots, PhotoScreenBeforeAndAfterThePick)
{
    ImagePickerViewModel model(payload());
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Screens.ImagePicker
        ImagePickerView { width: 390; height: 844 })",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    ASSERT_NE(view, nullptr);
    EXPECT_NE(harness.window().rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    const QImage tips = harness.saveScreenshot(QStringLiteral("photo-screen-tips.png"), 900);
    auto* card = harness.find(QStringLiteral("tipsCard"), view);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(QmlHarness::looksLike(
        tips, card->mapToScene(QPointF(6, card->height() / 2)), namedColor(ColorName::grey06), 14));

    ImagePickerController picker;
    model.imagePickerControllerDidFinishPickingMedia(&picker, { std::nullopt, samplePhoto(1200, 900) });
    ASSERT_TRUE(QmlHarness::waitFor([&] { return model.hasImage(); }));
    const QImage chosen = harness.saveScreenshot(QStringLiteral("photo-screen-photo.png"), 900);
    auto* photo = harness.find(QStringLiteral("photo"), view);
    ASSERT_NE(photo, nullptr);
    const QPointF photoCentre = photo->mapToScene(QPointF(photo->width() / 2, photo->height() * 0.55));
    EXPECT_TRUE(QmlHarness::looksLike(chosen, photoCentre, QColor(230, 90, 60), 14)) << "the picked photo is shown";
    EXPECT_TRUE(harness.find(QStringLiteral("styleStrip"), view)->isVisible());
    delete view;
}

TEST_F(FlowScreenshots, PreviewWithBlendingAndWatermarkBoxes)
{
    const QImage result = samplePhoto(900, 1200).rgbSwapped();
    ImagePreviewViewModel model(result, samplePhoto(900, 1200),
        AITool { QStringLiteral("flashlight"), QStringLiteral("Flashlight"), QString(), true });
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Screens.Preview
        ImagePreviewView { width: 390; height: 844 })",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    ASSERT_NE(view, nullptr);
    const QImage image = harness.saveScreenshot(QStringLiteral("preview-blending-watermark.png"), 900);
    for (const char* box : { "blendingBox", "watermarkBox" }) {
        auto* item = harness.find(QString::fromLatin1(box), view);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isVisible()) << box;
        EXPECT_TRUE(QmlHarness::looksLike(
            image, item->mapToScene(QPointF(6, item->height() / 2)), namedColor(ColorName::grey06), 14))
            << box;
    }
    delete view;
}
