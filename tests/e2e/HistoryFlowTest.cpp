#include "AppFixture.h"

#include "platform/NavigationController.h"
#include "screens/history/HistoryViewModel.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "services/DataBase.h"

#include <QFile>
#include <QQuickItem>

namespace
{

class HistoryFlow : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Results of other flows share this process's history; this one starts without them.
        const auto database = DataBase::open();
        DataBase::update(
            [&] {
                for (const auto& object : database->objectsNewestFirst())
                    database->remove(object.id);
            },
            nullptr, *database);
    }

    // One style generation through the photo screen, ending on the preview.
    void generateOneResult()
    {
        auto payload = std::make_shared<GeneratorPayload>();
        payload->style = Style { QStringLiteral("toon"), QStringLiteral("Toon"), QString(), true, std::nullopt };
        payload->section.styles = { payload->style };
        payload->gender = Gender::male;
        openImagePicker(payload);
        auto* picker = topScreen<ImagePickerViewModel>();
        ASSERT_NE(picker, nullptr);
        tap(QStringLiteral("galleryButton"));
        pickPhoto(photoFile(800, 600));
        ASSERT_TRUE(waitFor([&] { return picker->hasImage() && find(QStringLiteral("generateButton")); }));
        tap(QStringLiteral("generateButton"));
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("allowButton")) != nullptr; }));
        tap(QStringLiteral("allowButton"));
        ASSERT_TRUE(waitFor([&] { return topScreen<ImagePreviewViewModel>() != nullptr; }, 20000));
    }
};

} // namespace

TEST_F(HistoryFlow, AGeneratedResultIsShownSavedAndDeletedInSettingsHistory)
{
    generateOneResult();
    ASSERT_TRUE(waitFor([] { return allHistory().size() == 1; }));
    const HistoryObject result = allHistory().constFirst();
    const QString resultFile = documentsFolder() + QLatin1Char('/') + result.fileName + QStringLiteral(".jpg");
    ASSERT_TRUE(QFile::exists(resultFile));

    tap(QStringLiteral("doneButton"));
    ASSERT_TRUE(waitFor([&] { return navigation()->viewControllers().size() == 1; }));
    tap(QStringLiteral("tab.settings"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("row_history")) != nullptr; }));
    tap(QStringLiteral("row_history"));
    ASSERT_TRUE(waitFor([&] { return topScreen<HistoryViewModel>() != nullptr; }));
    QQuickItem* cell = nullptr;
    ASSERT_TRUE(waitFor([&] {
        cell = find(QStringLiteral("cell_") + result.id);
        return cell && cell->property("pictureShown").toBool();
    }));

    tap(QStringLiteral("saveButton"));
    ASSERT_TRUE(waitFor([&] { return albumFiles().size() == 1; }));
    const QImage saved(albumFiles().constFirst(), "JPEG");
    EXPECT_EQ(saved.size(), QImage(resultFile, "JPEG").size());

    tap(QStringLiteral("deleteButton"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("placeholder")) != nullptr; }));
    EXPECT_FALSE(QFile::exists(resultFile));
    EXPECT_TRUE(allHistory().isEmpty());
    EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("cell_") + result.id) == nullptr; })) << "it fades out";
    EXPECT_EQ(albumFiles().size(), 1) << "the saved copy stays in the album";

    tap(QStringLiteral("generateButton"));
    ASSERT_TRUE(waitFor([&] { return navigation()->viewControllers().size() == 1; }));
    EXPECT_NE(find(QStringLiteral("row_history")), nullptr) << "back on the settings page";
}
