/*
 * Tests AIToolsViewModel, which SetUp builds over the fixture's session and catalogue store after
 * launching a catalogue whose only tool is cartoon. Photos are handed to the model as picker
 * results, and each test reads back what the loopback backend received through toolRequests. Each
 * request is a list of name and value pairs that field searches; the image value is base64, and
 * uploadedSize decodes it to measure the photo.
 */
#include "HomeFixture.h"

#include "screens/tools/AIToolsViewModel.h"

#include <QSignalSpy>

namespace
{

QImage photo(int width, int height)
{
    // A solid image of the given size, enough to measure scaling.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    return image;
}

// Returns the first value whose name matches. A missing name gives a null array, which the prompt
// check relies on.
QByteArray field(const QList<std::pair<QByteArray, QByteArray>>& fields, const char* name)
{
    for (const auto& [key, value] : fields) {
        if (key == name)
            return value;
    }
    return {};
}

class ToolsModel : public HomeFixture
{
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        launch(catalogue(nlohmann::json::array(), nlohmann::json::array(),
            { { { "id", "cartoon" }, { "title", "Cartoon" }, { "image", "" }, { "blending", false } } }));
        // The model reads its tools from the catalogue store at creation, so launch must come
        // first.
        model = std::make_unique<AIToolsViewModel>(&session, *catalogueStore);
        model->setRouter(std::make_unique<AIToolsRouter>(nullptr));
    }

    // The size of the photo the last tool request uploaded.
    static QSize uploadedSize()
    {
        const QByteArray image = field(backend().toolRequests().constLast(), "image");
        return QImage::fromData(QByteArray::fromBase64(image)).size();
    }

    // Matches the launched catalogue entry field by field, so equality with the model's tool
    // holds.
    const AITool cartoon { QStringLiteral("cartoon"), QStringLiteral("Cartoon"), QString(), false };
    std::unique_ptr<AIToolsViewModel> model;
};

} // namespace

TEST_F(ToolsModel, KeepsTheToolsOfTheCatalogueHeldAtCreation)
{
    ASSERT_EQ(model->aiTools().size(), 1u);
    EXPECT_EQ(model->aiTools().front(), cartoon);
    EXPECT_FALSE(model->aiTool());
}

// Runs one pick per case and reads back the uploaded size. A 3000 by 2000 photo arrives as 819 by
// 546, keeping its 3:2 shape.
TEST_F(ToolsModel, APickedPhotoReachesTheChosenToolWithItsLongerSideAtMost1024)
{
    model->setAiTool(cartoon);
    const struct {
        QSize picked;
        QSize uploaded;
    } cases[] = {
        { { 800, 600 }, { 800, 600 } },
        // 1024 × 683 after the pick, then reduced once more for the upload.
        { { 3000, 2000 }, { 819, 546 } },
    };
    for (const auto& entry : cases) {
        const auto sent = backend().toolRequests().size();
        // A new spy per case: its first isBusyChanged signal marks the generation as started.
        QSignalSpy loading(&session, &GenerationSession::isBusyChanged);
        model->imagePickerControllerDidFinishPickingMedia(
            nullptr, { std::nullopt, photo(entry.picked.width(), entry.picked.height()) });
        // The photo is reduced on a worker before the processing screen shows.
        ASSERT_TRUE(QmlHarness::waitFor([&] { return !loading.isEmpty(); }));
        ASSERT_TRUE(generationEnded());
        // Exactly one more request per pick.
        ASSERT_EQ(backend().toolRequests().size(), sent + 1);
        EXPECT_EQ(uploadedSize(), entry.uploaded);
        EXPECT_EQ(field(backend().toolRequests().constLast(), "tool"), "cartoon");
        EXPECT_TRUE(field(backend().toolRequests().constLast(), "prompt").isNull());
        // The tool stays chosen.
        EXPECT_EQ(model->aiTool(), cartoon);
    }
    ASSERT_FALSE(shownPopups().isEmpty());
    // After the cases, the last toast shown lasts 3 seconds.
    EXPECT_EQ(shownPopups().constLast().duration, 3);
}

TEST_F(ToolsModel, AnswersWithoutAPhotoOrWithoutAToolApplyNothing)
{
    const auto sent = backend().toolRequests().size();
    // A photo only in the first slot of the result, with no tool chosen, must start nothing.
    model->imagePickerControllerDidFinishPickingMedia(nullptr, { photo(10, 10), std::nullopt });
    model->setAiTool(cartoon);
    // A tool is now chosen, but the result has no photo.
    model->imagePickerControllerDidFinishPickingMedia(nullptr, { std::nullopt, std::nullopt });
    EXPECT_FALSE(session.isBusy());
    model->imagePickerControllerDidCancel(nullptr);
    // Cancelling the picker clears the chosen tool.
    EXPECT_FALSE(model->aiTool());
    // Expansion opens its screen (here without a root, so nothing shows) and sends nothing.
    model->applyTool(photo(10, 10), { QStringLiteral("expand_image"), QStringLiteral("Expand"), QString(), false });
    EXPECT_FALSE(session.isBusy());
    // A request would reach the loopback backend within 50 ms.
    QmlHarness::wait(50);
    EXPECT_EQ(backend().toolRequests().size(), sent);
}
