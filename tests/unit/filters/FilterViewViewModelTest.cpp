#include "filters/FilterViewViewModel.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace
{

class RecordingPicker : public ImagePickerPresentation
{
public:
    void dismiss(bool animated) override { dismissals.push_back(animated); }
    std::vector<bool> dismissals;
};

QImage photo(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray resourcePreset(int number)
{
    QFile file(QStringLiteral(":/presets/Pr%1.xmp").arg(number));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << number;
    return file.readAll();
}

ImageEditorService::XMPPreset parsed(const QByteArray& data)
{
    return ImageEditorService().parsePreset(data).first;
}

void expectSameImage(const std::optional<QImage>& actual, const std::optional<QImage>& expected)
{
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (actual) {
        EXPECT_EQ(*actual, *expected);
    }
}

TEST(FilterViewViewModel, LoadsTheFirstPresetFromTheResourcesOnCreation)
{
    const FilterViewViewModel model;
    ASSERT_TRUE(model.preset());
    EXPECT_EQ(*model.preset(), parsed(resourcePreset(1)));
    EXPECT_TRUE(model.preset()->toneCurve);
    EXPECT_FALSE(model.image());
    EXPECT_FALSE(model.orgImage());
    EXPECT_FALSE(model.filterImage());
    EXPECT_TRUE(model.result());
    EXPECT_EQ(model.router(), nullptr);
}

TEST(FilterViewViewModel, PickingRendersTheFullSizePhotoAndKeepsItUnfiltered)
{
    FilterViewViewModel model;
    QSignalSpy imageChanged(&model, &FilterViewViewModel::imageChanged);
    RecordingPicker picker;
    const QImage original = photo(1200, 800, QColor(90, 120, 200));
    const QImage edited = photo(1000, 1000, QColor(200, 120, 90));

    model.imagePickerControllerDidFinishPickingMedia(picker, { edited, original });

    EXPECT_EQ(picker.dismissals, std::vector<bool> { true });
    EXPECT_EQ(imageChanged.count(), 1);
    ASSERT_TRUE(model.image());
    EXPECT_EQ(model.image()->cacheKey(), edited.cacheKey());
    ASSERT_TRUE(model.orgImage());
    EXPECT_EQ(model.orgImage()->size(), QSize(800, 800));
    expectSameImage(model.filterImage(), model.service().applyPreset(*model.preset(), edited));
    EXPECT_EQ(model.filterImage()->size(), edited.size());

    model.imagePickerControllerDidFinishPickingMedia(picker, { std::nullopt, original });
    EXPECT_EQ(model.image()->cacheKey(), original.cacheKey());
    EXPECT_EQ(model.orgImage()->size(), QSize(960, 640));
}

TEST(FilterViewViewModel, LoadingAPresetAfterAPickRendersTheDownscaledPhoto)
{
    FilterViewViewModel model;
    RecordingPicker picker;
    model.imagePickerControllerDidFinishPickingMedia(picker, { std::nullopt, photo(1200, 800, QColor(90, 120, 200)) });
    QSignalSpy presetChanged(&model, &FilterViewViewModel::presetChanged);

    model.loadPreset(2);

    EXPECT_EQ(presetChanged.count(), 1);
    EXPECT_EQ(*model.preset(), parsed(resourcePreset(2)));
    const auto expected = model.service().applyPreset(*model.preset(), *model.orgImage());
    expectSameImage(model.filterImage(), expected);
    expectSameImage(model.image(), expected);
    EXPECT_EQ(model.image()->size(), QSize(960, 640));
}

TEST(FilterViewViewModel, MissingPresetIsLoggedAndChangesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WarningCollector warnings;
    FilterViewViewModel model(folder.path());
    EXPECT_FALSE(model.preset());
    ASSERT_EQ(warnings.messages().size(), 1);
    EXPECT_TRUE(warnings.messages().front().contains(QStringLiteral("Pr1.xmp")));

    // Without a preset a pick shows the photo and has no rendering.
    RecordingPicker picker;
    model.imagePickerControllerDidFinishPickingMedia(picker, { std::nullopt, photo(300, 200, Qt::red) });
    EXPECT_TRUE(model.image());
    EXPECT_FALSE(model.filterImage());

    QFile presetFile(folder.filePath(QStringLiteral("Pr3.xmp")));
    ASSERT_TRUE(presetFile.open(QIODevice::WriteOnly));
    presetFile.write(R"(<x crs:Exposure2012="+1.0"/>)");
    presetFile.close();
    model.loadPreset(3);
    ASSERT_TRUE(model.preset());
    const auto afterLoad = *model.preset();
    const auto imageAfterLoad = model.image();
    warnings.clear();

    model.loadPreset(4);
    EXPECT_EQ(warnings.messages().size(), 1);
    EXPECT_EQ(*model.preset(), afterLoad);
    EXPECT_EQ(model.image()->cacheKey(), imageAfterLoad->cacheKey());
}

TEST(FilterViewViewModel, CancellingOnlyDismissesThePicker)
{
    FilterViewViewModel model;
    RecordingPicker picker;
    const auto presetBefore = model.preset();
    model.imagePickerControllerDidCancel(picker);
    EXPECT_EQ(picker.dismissals, std::vector<bool> { true });
    EXPECT_EQ(model.preset(), presetBefore);
    EXPECT_FALSE(model.image());
    EXPECT_FALSE(model.orgImage());
    EXPECT_FALSE(model.filterImage());
}

TEST(FilterViewRouter, AsksThePickerOnlyWhileItsRootLives)
{
    auto root = std::make_unique<QObject>();
    int picks = 0;
    const FilterViewRouter router(root.get(), [&picks](QObject*, ImagePickerDelegate&) { ++picks; });
    FilterViewViewModel model;
    router.pickImage(model);
    EXPECT_EQ(picks, 1);
    root.reset();
    EXPECT_EQ(router.root(), nullptr);
    router.pickImage(model);
    EXPECT_EQ(picks, 1);
}

} // namespace
