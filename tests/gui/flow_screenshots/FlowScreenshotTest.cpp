/*
 * Renders the application's QML screens in a QmlHarness window, drives them through their view
 * models as a user would, saves screenshots and checks chosen pixels against expected colours
 * within a tolerance. Before each test the fixture installs shared analytics, storage and remote
 * configuration, so every view model a test builds finds them through the shared accessors. Each
 * test loads its QML, waits for the state it needs (a picked photo, a loaded component, a finished
 * animation) and captures an image. It then maps points from item coordinates to scene coordinates
 * and samples them with looksLike.
 */
#include "support/HistoryFolder.h"
#include "support/QmlHarness.h"
#include "support/TestSupport.h"
#include "support/doubles/FakeRemoteConfigSource.h"

#include "models/UploadEncoding.h"
#include "platform/EventAnalyticsClient.h"
#include "platform/Haptics.h"
#include "platform/ImagePickerController.h"
#include "platform/PhotoAlbum.h"
#include "platform/PlatformLook.h"
#include "platform/UserDefaults.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "services/AnalyticsService.h"
#include "services/Cache.h"
#include "services/PopupPresenter.h"
#include "services/RemoteService.h"
#include "services/Storage.h"
#include "ui/AssetCatalogue.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QPainter>

#include <QQuickStyle>
#include <QSGRendererInterface>
#include <QTest>
#include <algorithm>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"
#include "support/doubles/InMemoryUserDefaults.h"

namespace
{

// A photo-like picture: a sky over a warm ground with a round subject.
QImage samplePhoto(int width, int height)
{
    // The gradient runs from blue at the top through a pale band at 60% to brown at the bottom.
    // The disc is centred at half the width and 55% of the height, with a radius of 22% of the
    // width. For 1200×900 it is centred at (600, 495) with radius 264. Its colour (230, 90, 60) is
    // the one the photo test looks for, so the two must change together.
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
        // Fonts must be loaded before any QML is built, so that the text and the font-family
        // checks use the application's faces; a failure stops the test here.
        ASSERT_TRUE(loadApplicationFonts());
        registerAssetImageProvider(harness.engine());
        // Two separate EventAnalyticsClient instances back the shared AnalyticsService; view
        // models reach it through AnalyticsService::shared().
        AnalyticsService::setShared(std::make_unique<AnalyticsService>(
            std::make_shared<EventAnalyticsClient>(), std::make_shared<EventAnalyticsClient>()));
        // User defaults live in memory for the test, while files go under the history data folder.
        Storage::setShared(
            std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
        auto config = std::make_shared<FakeRemoteConfigSource>();
        // Only the "app_config" key is activated: one image, a timeout of 60 and the watermark
        // shown. RemoteService::shared() then serves it to the view models.
        config->activated.insert(
            QStringLiteral("app_config"), QStringLiteral(R"({"numberOfImages":1,"timeout":60,"showWaterMark":true})"));
        RemoteService::setShared(config);
    }

    // The current style "toon" sits between "clay" and "lego" in its section, so the strip has
    // styles on both sides of the current one.
    std::shared_ptr<GeneratorPayload> payload()
    {
        auto made = std::make_shared<GeneratorPayload>();
        made->style = Style { "toon", "Toon", QString(), true, std::nullopt };
        made->section.styles = { Style { "clay", "Clay", QString(), true, std::nullopt }, made->style,
            Style { "lego", "Lego", QString(), true, std::nullopt } };
        return made;
    }

    // The model is set as the view's viewModel property and must outlive the returned item;
    // callers delete the view before their model goes out of scope. A null result means the load
    // failed, and each caller asserts on it.
    QQuickItem* showPhotoScreen(ImagePickerViewModel& model)
    {
        return harness.load(R"(
            import QtQuick
            import Quendra.Screens.ImagePicker
            ImagePickerView { width: 390; height: 844 })",
            { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    }

    QmlHarness harness { false };
};

} // namespace

TEST_F(FlowScreenshots, PhotoScreenBeforeAndAfterThePick)
{
    ImagePickerViewModel model(payload(), nullptr, { AnalyticsService::shared(), Haptics::shared() });
    auto* view = showPhotoScreen(model);
    ASSERT_NE(view, nullptr);
    // The screenshots must come from a hardware graphics API, not the software scene-graph
    // renderer.
    EXPECT_NE(harness.window().rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    const QImage tips = harness.saveScreenshot(QStringLiteral("photo-screen-tips.png"), 900);
    auto* card = harness.find(QStringLiteral("tipsCard"), view);
    ASSERT_NE(card, nullptr);
    // Samples 6 px in from the tips card's left edge at half its height, expecting the grey06 fill
    // within a tolerance of 14.
    EXPECT_TRUE(QmlHarness::looksLike(
        tips, card->mapToScene(QPointF(6, card->height() / 2)), namedColor(ColorName::grey06), 14));

    ImagePickerController picker;
    // Hands the view model a 1200×900 photo as the platform picker would; the wait on hasImage
    // lets the model take it before the next screenshot.
    model.imagePickerControllerDidFinishPickingMedia(&picker, { std::nullopt, samplePhoto(1200, 900) });
    ASSERT_TRUE(QmlHarness::waitFor([&] { return model.hasImage(); }));
    const QImage chosen = harness.saveScreenshot(QStringLiteral("photo-screen-photo.png"), 900);
    auto* photo = harness.find(QStringLiteral("photo"), view);
    ASSERT_NE(photo, nullptr);
    // The shown photo is sampled at the same relative point where samplePhoto drew its disc. The
    // disc is wide enough that fitting the photo into the item still leaves that point on red.
    const QPointF photoCentre = photo->mapToScene(QPointF(photo->width() / 2, photo->height() * 0.55));
    EXPECT_TRUE(QmlHarness::looksLike(chosen, photoCentre, QColor(230, 90, 60), 14)) << "the picked photo is shown";
    EXPECT_TRUE(harness.find(QStringLiteral("styleStrip"), view)->isVisible());
    // The view is deleted while the model is still alive, since the view refers to it.
    delete view;
}

TEST_F(FlowScreenshots, PreviewWithBlendingAndWatermarkBoxes)
{
    // The result is the sample photo with its red and blue channels swapped, so it differs from
    // the original passed beside it.
    const QImage result = samplePhoto(900, 1200).rgbSwapped();
    ImagePreviewViewModel model(result, samplePhoto(900, 1200),
        AITool { QStringLiteral("flashlight"), QStringLiteral("Flashlight"), QString(), true },
        { RemoteService::shared(), AnalyticsService::shared(), Haptics::shared(), PhotoAlbum::shared(),
            std::make_shared<PopupToastPresenter>() });
    auto* view = harness.load(R"(
        import QtQuick
        import Quendra.Screens.Preview
        ImagePreviewView { width: 390; height: 844 })",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&model) } });
    ASSERT_NE(view, nullptr);
    const QImage image = harness.saveScreenshot(QStringLiteral("preview-blending-watermark.png"), 900);
    // The image area is outlined in "w25": its left edge is the picture beside it lightened by a
    // quarter white.
    auto* area = harness.find(QStringLiteral("imageArea"), view);
    ASSERT_NE(area, nullptr);
    const QPointF edge = area->mapToScene(QPointF(0.2, 40));
    // The inside pixel is read in device pixels, so the scene point is multiplied by the image's
    // device pixel ratio before rounding to a point.
    const QColor inside = image.pixelColor((area->mapToScene(QPointF(3.2, 40)) * image.devicePixelRatio()).toPoint());
    // A channel c becomes 0.75c + 63.75, truncated. For example, an inside red of 100 expects 138
    // at the edge.
    const auto lightened = [](int channel) { return int(channel * 0.75 + 255 * 0.25); };
    EXPECT_TRUE(QmlHarness::looksLike(
        image, edge, QColor(lightened(inside.red()), lightened(inside.green()), lightened(inside.blue())), 14));
    // Both boxes must be visible and filled with grey06 six pixels in from their left edge; the
    // box's name is streamed into each failure message.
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

TEST_F(FlowScreenshots, StyleStripShowsTheFirstStyleWhollyWithRoundedPictures)
{
    auto chosen = payload();
    // Makes "clay", the first style, the current one, so the test can check it is not cut at the
    // strip's left edge.
    chosen->style = chosen->section.styles.front();
    for (auto& style : chosen->section.styles) {
        // The .invalid domain never resolves, so each picture can only come from the 240×300
        // yellow PNG placed in the shared cache under the same URL.
        style.image = QStringLiteral("https://pictures.invalid/") + style.id + QStringLiteral(".png");
        QImage picture(240, 300, QImage::Format_RGB32);
        picture.fill(QColor(250, 220, 40));
        Cache::shared()->cache.insert(QUrl(style.image), encodedImage(pngData(picture)));
    }
    ImagePickerViewModel model(chosen, nullptr, { AnalyticsService::shared(), Haptics::shared() });
    auto* view = showPhotoScreen(model);
    ASSERT_NE(view, nullptr);
    ImagePickerController picker;
    model.imagePickerControllerDidFinishPickingMedia(&picker, { std::nullopt, samplePhoto(1200, 900) });
    ASSERT_TRUE(QmlHarness::waitFor([&] { return model.hasImage(); }));
    // Brings the strip above the bottom buttons.
    auto* scroller = harness.find(QStringLiteral("scroller"), view);
    auto* strip = harness.find(QStringLiteral("styleStrip"), view);
    ASSERT_NE(scroller, nullptr);
    ASSERT_NE(strip, nullptr);
    // Scrolls so that the strip's top sits 200 px below the window's top, clamped to
    // 0..contentHeight − height. For example, with contentY 0 and the strip at y 700, contentY
    // becomes 500, unless maxContentY is smaller.
    const qreal maxContentY = scroller->property("contentHeight").toReal() - scroller->height();
    scroller->setProperty("contentY",
        std::clamp(scroller->property("contentY").toReal() + strip->mapToScene({ 0, 0 }).y() - 200, 0.0, maxContentY));
    const QImage image = harness.saveScreenshot(QStringLiteral("photo-screen-strip.png"), 900);

    auto* cell = harness.find(QStringLiteral("styleCell_clay"), view);
    ASSERT_NE(cell, nullptr);
    auto* picture = harness.find(QStringLiteral("cellPicture"), cell);
    ASSERT_NE(picture, nullptr);
    // The picture must lie within the 390-wide window horizontally and between the top and the
    // bottom block vertically, so it is wholly visible.
    const QPointF topLeft = picture->mapToScene(QPointF(0, 0));
    EXPECT_GE(topLeft.x(), 0) << "the current style is not cut at the left edge";
    EXPECT_LE(topLeft.x() + picture->width(), 390);
    ASSERT_GE(topLeft.y(), 0);
    ASSERT_LE(
        topLeft.y() + picture->height(), harness.find(QStringLiteral("bottomBlock"), view)->mapToScene({ 0, 0 }).y());
    // The point (60, 40) inside the picture shows the cached yellow. The point (1, 1) lies outside
    // the rounded corner and shows the bg colour.
    EXPECT_TRUE(QmlHarness::looksLike(image, topLeft + QPointF(60, 40), QColor(250, 220, 40), 14));
    EXPECT_TRUE(QmlHarness::looksLike(image, topLeft + QPointF(1, 1), namedColor(ColorName::bg), 14))
        << "the picture's corner is rounded off";
    delete view;
}

TEST_F(FlowScreenshots, TheOutlinedButtonTakesTapsOnItsCapsuleOnly)
{
    // The button is loaded on its own at (20, 100), 300 wide, and counts its clicks in the taps
    // property.
    auto* button = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        OutlinedAppButtonStyle {
            property int taps: 0
            x: 20; y: 100; width: 300
            text: "Share"
            onClicked: taps += 1
        })");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&harness.window()));
    const qreal height = button->height();
    // The corners (2, 2) and (298, h − 2) lie outside the capsule's rounded ends and must not
    // count. The top middle, the centre of the left end and 4 px in at mid-height lie inside, and
    // each must count once.
    const struct {
        QPointF point;
        bool taken;
    } cases[] = {
        { { 2, 2 }, false },
        { { 298, height - 2 }, false },
        { { 150, 2 }, true },
        { { height / 2, height / 2 }, true },
        { { 4, height / 2 }, true },
    };
    for (const auto& tap : cases) {
        // Each case is judged by the change in taps, so an earlier case's result cannot carry
        // over.
        const int before = button->property("taps").toInt();
        QTest::mouseClick(&harness.window(), Qt::LeftButton, Qt::NoModifier, button->mapToScene(tap.point).toPoint());
        EXPECT_EQ(button->property("taps").toInt() - before, tap.taken ? 1 : 0)
            << tap.point.x() << "," << tap.point.y();
    }
}

TEST_F(FlowScreenshots, TheChosenPhotoScalesInWithoutOvershootAndScalesOutWhenRemoved)
{
    ImagePickerViewModel model(payload(), nullptr, { AnalyticsService::shared(), Haptics::shared() });
    auto* view = showPhotoScreen(model);
    ASSERT_NE(view, nullptr);
    ImagePickerController picker;
    model.imagePickerControllerDidFinishPickingMedia(&picker, { std::nullopt, samplePhoto(1200, 900) });
    // The frame exists only after the pick; its scale is then sampled on every poll until it is
    // exactly 1.
    ASSERT_TRUE(QmlHarness::waitFor([&] { return harness.find(QStringLiteral("photoFrame"), view) != nullptr; }));
    // QPointer becomes null once the frame is destroyed after scaling out, which the second wait
    // relies on.
    QPointer<QQuickItem> frame = harness.find(QStringLiteral("photoFrame"), view);
    QList<qreal> growing;
    ASSERT_TRUE(QmlHarness::waitFor([&] {
        growing.append(frame->scale());
        return frame->scale() == 1;
    }));
    EXPECT_LT(growing.first(), 0.5) << "the photo scales in from small";
    EXPECT_LE(*std::max_element(growing.begin(), growing.end()), 1.0) << "no overshoot";

    // Removing the image must leave the frame alive while it animates out, so it must not be null
    // straight after.
    model.removeImage();
    ASSERT_FALSE(frame.isNull()) << "the photo stays while it scales out";
    QList<qreal> shrinking;
    ASSERT_TRUE(QmlHarness::waitFor([&] {
        if (frame)
            shrinking.append(frame->scale());
        return frame.isNull();
    }));
    // At least three samples are needed to have a middle one. Checking the reversed list for
    // ascending order means the scales never rise while the frame shrinks.
    ASSERT_GE(shrinking.size(), 3);
    EXPECT_LT(shrinking.at(shrinking.size() / 2), 1.0);
    EXPECT_TRUE(std::is_sorted(shrinking.rbegin(), shrinking.rend()));
    EXPECT_TRUE(harness.find(QStringLiteral("tipsCard"), view)->isVisible());
    delete view;
}

namespace
{

// The look the application hands the platform's own screens at start-up.
void useApplicationLook()
{
    // The colours and the two fonts are set as the platform look and then registered; both tests
    // below call this before loading their QML.
    setPlatformLook({ namedColor(ColorName::bg), namedColor(ColorName::bg2), Qt::white, namedColor(ColorName::app),
        appFont(u"Onest-Medium", 16), appFont(u"Onest-SemiBold", 17) });
    registerPlatformLook();
}

} // namespace

TEST_F(FlowScreenshots, TheNoCameraMessageWearsTheApplicationsLook)
{
    useApplicationLook();
    // The message is loaded through a Loader with a null picker. Its close button appears only
    // once loading completes, hence the wait that follows.
    auto* view = harness.load(R"(
        import QtQuick
        Loader {
            width: 390; height: 844
            Component.onCompleted: setSource("qrc:/qt/qml/Quendra/Platform/NoCameraMessage.qml", { picker: null })
        })");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QmlHarness::waitFor([&] { return harness.find(QStringLiteral("closeButton"), view) != nullptr; }));
    const QImage image = harness.saveScreenshot(QStringLiteral("no-camera.png"));
    auto* close = harness.find(QStringLiteral("closeButton"), view);
    auto* message = harness.find(QStringLiteral("message"), view);
    // The corner (10, 10) shows bg, and 8 px inside the close button shows the app colour. 8 px to
    // its left must not, so the button is a capsule rather than a full-width band.
    EXPECT_TRUE(QmlHarness::looksLike(image, QPointF(10, 10), namedColor(ColorName::bg)));
    EXPECT_TRUE(
        QmlHarness::looksLike(image, close->mapToScene({ 8, close->height() / 2 }), namedColor(ColorName::app)));
    EXPECT_FALSE(
        QmlHarness::looksLike(image, close->mapToScene({ -8, close->height() / 2 }), namedColor(ColorName::app)))
        << "a capsule, not the whole width";
    EXPECT_EQ(message->property("font").value<QFont>().family(), appFont(u"Onest-Medium", 16).family());
    delete view;
}

TEST_F(FlowScreenshots, TheShareSheetWearsTheApplicationsLook)
{
    useApplicationLook();
    // The sheet object gives ShareSheet.qml a sharesImage flag, a nameToReplace string and four
    // actions that do nothing, over a blue backdrop.
    auto* view = harness.load(R"(
        import QtQuick
        Rectangle {
            width: 390; height: 844
            color: "#336699"
            QtObject {
                id: sheet
                property bool sharesImage: true
                property string nameToReplace
                function copy() {}
                function chooseFileToSave() {}
                function openWithDefault() {}
                function cancel() {}
            }
            Loader {
                anchors.fill: parent
                Component.onCompleted: setSource("qrc:/qt/qml/Quendra/Platform/ShareSheet.qml", { sheet: sheet })
            }
        })");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QmlHarness::waitFor([&] { return harness.find(QStringLiteral("cancelButton"), view) != nullptr; }));
    const QImage image = harness.saveScreenshot(QStringLiteral("share-sheet.png"));
    auto* cancel = harness.find(QStringLiteral("cancelButton"), view);
    auto* copy = harness.find(QStringLiteral("copyButton"), view);
    const QColor panel = namedColor(ColorName::bg2);
    // Both 12 px into the copy button and 4 px under the top centre of the cancel button show bg2.
    // The cancel button's corner at (2, 2) must not, because the corners are rounded off.
    EXPECT_TRUE(QmlHarness::looksLike(image, copy->mapToScene({ 12, copy->height() / 2 }), panel)) << "a dark panel";
    EXPECT_TRUE(QmlHarness::looksLike(image, cancel->mapToScene({ cancel->width() / 2, 4 }), panel));
    EXPECT_FALSE(QmlHarness::looksLike(image, cancel->mapToScene({ 2, 2 }), panel)) << "a capsule, not a square";
    // The label is taken from the button's contentItem so that its font family can be compared.
    auto* copyLabel = copy->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(copyLabel, nullptr);
    EXPECT_EQ(copyLabel->property("font").value<QFont>().family(), appFont(u"Onest-Medium", 16).family());
    delete view;
}
