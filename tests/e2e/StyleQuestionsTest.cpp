/*
 * Walks the question screens of a style whose routing lists gender, items and box, then picks a
 * photo and consents to upload. It checks that every answer reaches the generate form and that the
 * chosen gender is stored. Screens are reached only by tapping object names, and each step waits
 * for the next screen before acting on it.
 */
#include "AppFixture.h"

#include "platform/Haptics.h"
#include "platform/NavigationController.h"
#include "screens/genderpicker/GenderPickerRouter.h"
#include "screens/genderpicker/GenderPickerViewModel.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/itemspicker/ItemsPickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "screens/titleinput/TitleInputViewModel.h"
#include "services/Storage.h"

namespace
{

using StyleQuestions = AppFixture;

} // namespace

TEST_F(StyleQuestions, CharacterAttributesAndTitleReachTheGenerationForm)
{
    auto payload = std::make_shared<GeneratorPayload>();
    // This test expects the routing to open the gender picker, the items picker and then the title
    // input, in that order, followed by the photo screen.
    payload->style = Style { QStringLiteral("lego"), QStringLiteral("Lego"), QString(), true,
        std::vector { Routing::gender, Routing::items, Routing::box } };
    payload->section.styles = { payload->style };
    // The home page opens the first question of the flow so.
    pushGenderPicker(
        Router(navigation()->viewControllers().constFirst()), payload, Storage::shared(), Haptics::shared());
    ASSERT_TRUE(waitFor([&] { return topScreen<GenderPickerViewModel>() != nullptr; }));

    // The form is expected to say "dog" for this choice, and Storage to hold Gender::dog.
    tap(QStringLiteral("gender_dog"));
    tap(QStringLiteral("continueButton"));
    ASSERT_TRUE(waitFor([&] { return topScreen<ItemsPickerViewModel>() != nullptr; }));

    tap(QStringLiteral("item_ghost"));
    tap(QStringLiteral("item_spider_web"));
    tap(QStringLiteral("customField"));
    // The custom text is sent separately as "prompt", while the two tapped items are joined by a
    // comma with no space.
    type(QStringLiteral("red cape"));
    tap(QStringLiteral("continueButton"));
    ASSERT_TRUE(waitFor([&] { return topScreen<TitleInputViewModel>() != nullptr; }));

    // The title field has the focus as soon as the screen is shown.
    ASSERT_TRUE(waitFor([&] { return !navigation()->isTransitioning(); }));
    // No tap into the title field comes first, so this typing relies on the field already having
    // focus.
    type(QStringLiteral("Dog Days"));
    // Tapping card3 is what the form's "color" value of "light-purple" is checked against.
    tap(QStringLiteral("card3"));
    tap(QStringLiteral("continueButton"));
    ASSERT_TRUE(waitFor([&] { return topScreen<ImagePickerViewModel>() != nullptr; }));
    auto* photoScreen = topScreen<ImagePickerViewModel>();

    tap(QStringLiteral("galleryButton"));
    pickPhoto(photoFile(800, 600));
    ASSERT_TRUE(waitFor([&] { return photoScreen->hasImage() && find(QStringLiteral("generateButton")); }));
    tap(QStringLiteral("generateButton"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("allowButton")) != nullptr; }));
    tap(QStringLiteral("allowButton"));
    ASSERT_TRUE(waitFor([&] { return topScreen<ImagePreviewViewModel>() != nullptr; }, 20000));

    const auto requests = requestsTo(QStringLiteral("/3dbox/v2/generate"));
    ASSERT_EQ(requests.size(), 1u);
    auto fields = formFields(bodyOf(requests[0]));
    const std::pair<QByteArray, QByteArray> expected[]
        = { { "style", "lego" }, { "gender", "dog" }, { "items", "Ghost,Spider web" }, { "prompt", "red cape" },
              { "title", "Dog Days" }, { "color", "light-purple" } };
    // Only the listed fields are checked. fields[key] inserts an empty value for a missing key, so
    // a missing field fails as a mismatch.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(fields[key], value) << key.toStdString();
    EXPECT_EQ(Storage::shared()->storedValue<Gender>(GenderPickerViewModel::storageKey), Gender::dog);
}
