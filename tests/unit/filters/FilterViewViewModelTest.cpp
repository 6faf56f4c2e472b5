/*
 * Drives FilterViewViewModel through the picker fixture and its preset files. On creation the
 * model loads preset 1. A pick stores the photo, and worker threads then downscale it into
 * orgImage and render the preset into filterImage. Loading another preset re-renders the
 * downscaled photo and shows the result as image. Because that work runs off the test thread,
 * tests wait on filterImageChanged through a QSignalSpy or poll orgImage. The last tests check
 * that stale renderings are dropped, that failures change nothing and that the router needs a live
 * root.
 */
#include "PickerFixture.h"

#include "screens/filter/FilterViewViewModel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <tuple>

namespace
{

QImage photo(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Reads PrN.xmp from the Qt resources. A failed open is recorded as a non-fatal failure, and the
// test carries on with whatever readAll returns.
QByteArray resourcePreset(int number)
{
    QFile file(QStringLiteral(":/presets/Pr%1.xmp").arg(number));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << number;
    return file.readAll();
}

// parsePreset returns the preset and the names it could not read; only the preset is kept.
ImageEditorService::XMPPreset parsed(const QByteArray& data)
{
    return ImageEditorService().parsePreset(data).first;
}

// Passes when both are empty or both hold equal images.
void expectSameImage(const std::optional<QImage>& actual, const std::optional<QImage>& expected)
{
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (actual) {
        EXPECT_EQ(*actual, *expected);
    }
}

// Waits for the rendering the latest change asked for.
void waitForRendering(QSignalSpy& finished, int count = 1)
{
    // The spy keeps counting across waits, so count is the total number of renderings expected so
    // far, not the number of new ones. qWaitFor spins the event loop for up to 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() >= count; }, 10000));
}

// The downscaled photo, once the worker has made it.
std::optional<QImage> downscaled(const FilterViewViewModel& model)
{
    // Uses EXPECT so that a timeout still returns the empty optional to the caller's own
    // assertion.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.orgImage().has_value(); }, 10000));
    return model.orgImage();
}

// Before any pick only the preset is set, and it equals what parsePreset reads from the same
// resource.
TEST(FilterViewViewModel, LoadsTheFirstPresetFromTheResourcesOnCreation)
{
    const FilterViewViewModel model;
    ASSERT_TRUE(model.preset());
    EXPECT_EQ(*model.preset(), parsed(resourcePreset(1)));
    EXPECT_TRUE(model.preset()->toneCurve);
    EXPECT_FALSE(model.image());
    EXPECT_FALSE(model.orgImage());
    EXPECT_FALSE(model.filterImage());
}

using FilterViewPicking = PickerFixture;

// The result carries an edited and an original photo. The model shows and renders the edited one
// at full size and downscales it by 0.8 in each dimension (1000 × 1000 → 800 × 800).
TEST_F(FilterViewPicking, PickingRendersTheFullSizePhotoAndKeepsItUnfiltered)
{
    FilterViewViewModel model;
    QSignalSpy imageChanged(&model, &FilterViewViewModel::imageChanged);
    const QImage original = photo(1200, 800, QColor(90, 120, 200));
    const QImage edited = photo(1000, 1000, QColor(200, 120, 90));

    QSignalSpy rendered(&model, &FilterViewViewModel::filterImageChanged);
    ImagePickerController* picker = pickWith(&model);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->delegate(), &model);
    EXPECT_EQ(picker->sourceType(), ImagePickerController::SourceType::photoLibrary);
    // The two checks below run before the event loop turns, so anything already set would have
    // been made inside this call.
    model.imagePickerControllerDidFinishPickingMedia(picker, { edited, original });
    EXPECT_FALSE(model.filterImage()) << "rendered on a worker, not inside the pick";
    EXPECT_FALSE(model.orgImage()) << "downscaled on a worker, not inside the pick";
    waitForRendering(rendered);

    EXPECT_EQ(root->presentedViewController(), nullptr) << "the picker is dismissed";
    EXPECT_EQ(imageChanged.count(), 1);
    ASSERT_TRUE(model.image());
    EXPECT_EQ(model.image()->cacheKey(), edited.cacheKey());
    ASSERT_TRUE(downscaled(model));
    EXPECT_EQ(model.orgImage()->size(), QSize(800, 800));
    // The expected rendering is recomputed from the full-size edited photo, not from the
    // downscaled one.
    expectSameImage(model.filterImage(), model.service().applyPreset(*model.preset(), edited));
    EXPECT_EQ(model.filterImage()->size(), edited.size());

    // The picker itself hands over the unedited photo only.
    pickWith(&model)->pickImage(original);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(model.image()->cacheKey(), original.cacheKey());
    ASSERT_TRUE(downscaled(model));
    // The original alone, 1200 × 800, is downscaled by the same 0.8 to 960 × 640.
    EXPECT_EQ(model.orgImage()->size(), QSize(960, 640));
}

// After a pick, a preset load renders orgImage rather than the full-size photo, and it also
// replaces image with that rendering.
TEST_F(FilterViewPicking, LoadingAPresetAfterAPickRendersTheDownscaledPhoto)
{
    FilterViewViewModel model;
    QSignalSpy rendered(&model, &FilterViewViewModel::filterImageChanged);
    pickWith(&model)->pickImage(photo(1200, 800, QColor(90, 120, 200)));
    waitForRendering(rendered);
    QSignalSpy presetChanged(&model, &FilterViewViewModel::presetChanged);
    const qint64 fullSizeRendering = model.filterImage()->cacheKey();

    model.loadPreset(2);
    EXPECT_EQ(model.filterImage()->cacheKey(), fullSizeRendering) << "rendered on a worker, not inside the load";
    // Count 2, because the spy already holds the rendering from the pick.
    waitForRendering(rendered, 2);

    EXPECT_EQ(presetChanged.count(), 1);
    EXPECT_EQ(*model.preset(), parsed(resourcePreset(2)));
    const auto expected = model.service().applyPreset(*model.preset(), *model.orgImage());
    expectSameImage(model.filterImage(), expected);
    expectSameImage(model.image(), expected);
    EXPECT_EQ(model.image()->size(), QSize(960, 640));
}

// A model given an empty folder finds no Pr1.xmp, which yields one warning naming the file, no
// preset, and a pick that shows the photo without rendering it. A Pr3.xmp written with one
// attribute then loads and renders. A later missing Pr4.xmp logs one more warning and leaves both
// preset and image as they were.
TEST_F(FilterViewPicking, MissingPresetIsLoggedAndChangesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WarningCollector warnings;
    FilterViewViewModel model(folder.path());
    EXPECT_FALSE(model.preset());
    ASSERT_EQ(warnings.messages().size(), 1);
    EXPECT_TRUE(warnings.messages().front().contains(QStringLiteral("Pr1.xmp")));

    // Without a preset a pick shows the photo and has no rendering.
    pickWith(&model)->pickImage(photo(300, 200, Qt::red));
    EXPECT_TRUE(model.image());
    EXPECT_FALSE(model.filterImage());

    QFile presetFile(folder.filePath(QStringLiteral("Pr3.xmp")));
    ASSERT_TRUE(presetFile.open(QIODevice::WriteOnly));
    presetFile.write(R"(<x crs:Exposure2012="+1.0"/>)");
    presetFile.close();
    QSignalSpy rendered(&model, &FilterViewViewModel::filterImageChanged);
    model.loadPreset(3);
    waitForRendering(rendered);
    ASSERT_TRUE(model.preset());
    const auto afterLoad = *model.preset();
    const auto imageAfterLoad = model.image();
    // Only warnings from the next load are counted.
    warnings.clear();

    model.loadPreset(4);
    EXPECT_EQ(warnings.messages().size(), 1);
    EXPECT_EQ(*model.preset(), afterLoad);
    // An equal cache key means image still holds the same QImage data, not merely an equal-looking
    // copy.
    EXPECT_EQ(model.image()->cacheKey(), imageAfterLoad->cacheKey());
}

// Cancelling, and a result with no images, each dismiss the picker. Both leave preset, image,
// orgImage and filterImage untouched and emit no imageChanged.
TEST_F(FilterViewPicking, CancellingOrAResultWithoutAPhotoOnlyDismissesThePicker)
{
    FilterViewViewModel model;
    QSignalSpy rendered(&model, &FilterViewViewModel::filterImageChanged);
    pickWith(&model)->pickImage(photo(400, 300, Qt::blue));
    waitForRendering(rendered);
    ASSERT_TRUE(downscaled(model));
    // Comparing cache keys shows whether an image was replaced, not only whether it looks the
    // same.
    const auto before = std::make_tuple(
        model.preset(), model.image()->cacheKey(), model.orgImage()->cacheKey(), model.filterImage()->cacheKey());
    QSignalSpy imageChanged(&model, &FilterViewViewModel::imageChanged);

    pickWith(&model)->cancel();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    ImagePickerController* picker = pickWith(&model);
    ASSERT_NE(picker, nullptr);
    model.imagePickerControllerDidFinishPickingMedia(picker, {});
    EXPECT_EQ(root->presentedViewController(), nullptr);

    EXPECT_EQ(imageChanged.count(), 0);
    EXPECT_EQ(std::make_tuple(model.preset(), model.image()->cacheKey(), model.orgImage()->cacheKey(),
                  model.filterImage()->cacheKey()),
        before);
}

// Two picks and a load ask for three renderings; only the one for the latest change may arrive.
TEST_F(FilterViewPicking, OnlyTheLatestChangesRenderingIsKept)
{
    FilterViewViewModel model;
    QSignalSpy rendered(&model, &FilterViewViewModel::filterImageChanged);
    QSignalSpy imageChanged(&model, &FilterViewViewModel::imageChanged);
    const QImage first = photo(2400, 1600, QColor(90, 120, 200));
    const QImage second = photo(600, 400, QColor(30, 60, 40));

    // Three changes before any rendering can come back: two picks and a preset load.
    pickWith(&model)->pickImage(first);
    pickWith(&model)->pickImage(second);
    model.loadPreset(2);
    waitForRendering(rendered);
    // Let the older renderings come back too, had they not been dropped.
    QThreadPool::globalInstance()->waitForDone();
    // Delivers any results queued by the finished workers before the count is checked.
    QCoreApplication::processEvents();

    EXPECT_EQ(rendered.count(), 1);
    const auto expected = model.service().applyPreset(*model.preset(), *model.orgImage());
    expectSameImage(model.filterImage(), expected);
    expectSameImage(model.image(), expected);
    EXPECT_EQ(imageChanged.count(), 3) << "each photo, then the latest rendering";
}

// Once the root controller is replaced and deleted, the router reports no root, and pickImage
// presents nothing on the replacement.
TEST_F(FilterViewPicking, TheRouterShowsNothingOnceItsRootIsGone)
{
    const FilterViewRouter router(root);
    EXPECT_EQ(router.root(), root.data());
    auto* replacement = new PlatformViewController;
    window->setRootViewController(replacement);
    // The old root is gone only after deferred deletes are flushed, as the null check then
    // asserts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(root.isNull());
    EXPECT_EQ(router.root(), nullptr);

    FilterViewViewModel model;
    router.pickImage(&model);
    EXPECT_EQ(replacement->presentedViewController(), nullptr);
}

} // namespace
