/*
 * Drives the three question screens through a real navigation stack, from a root controller. The
 * tests check where Continue leads for a given style flow, which screens allow the back swipe,
 * that goBack pops one screen at a time, that the title field has focus when shown, and that a
 * push without a root shows nothing and keeps no payload. Each push or pop is followed by
 * settle(), and stack() names each screen after its view model so stacks compare as string lists.
 */
#include "support/HistoryFolder.h"
#include "support/ShellFixture.h"

#include "navigation/HostingController.h"
#include "navigation/Routers.h"
#include "platform/Haptics.h"
#include "screens/genderpicker/GenderPickerRouter.h"
#include "screens/genderpicker/GenderPickerViewModel.h"
#include "screens/itemspicker/ItemsPickerRouter.h"
#include "screens/itemspicker/ItemsPickerViewModel.h"
#include "screens/titleinput/TitleInputRouter.h"
#include "screens/titleinput/TitleInputViewModel.h"
#include "services/Storage.h"
#include "support/doubles/InMemoryUserDefaults.h"

#include <QQuickItem>

namespace
{

using Flow = std::optional<std::vector<Routing>>;

class QuestionRouting : public NavigationFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then each test gets a fresh in-memory store.
        NavigationFixture::SetUp();
        Storage::setShared(
            std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
    }

    void settle()
    {
        ASSERT_TRUE(waitForTransitions());
        // Pending deletions are flushed so popped controllers are gone before the next stack or
        // reference count check.
        flushDeletions();
    }

    // The screens on the stack, named after their view models ("root" for the first).
    QStringList stack() const
    {
        QStringList names;
        for (PlatformViewController* controller : navigation->viewControllers()) {
            // Every controller on the stack is taken to be a HostingController.
            QObject* model = static_cast<HostingController*>(controller)->viewModel();
            // Without an object name the class name is used, e.g. GenderPickerViewModel.
            names.append(model->objectName().isEmpty() ? QString::fromLatin1(model->metaObject()->className())
                                                       : model->objectName());
        }
        return names;
    }

    HostingController* top() const { return static_cast<HostingController*>(navigation->topViewController()); }
    // qobject_cast gives null when the top screen's model is of another type.
    template <class Model> Model* topModel() const { return qobject_cast<Model*>(top()->viewModel()); }

    // Sets only the style id, "lego" by default, and the flow, which may be nullopt.
    static std::shared_ptr<GeneratorPayload> payloadWithFlow(Flow flow, const QString& styleId = QStringLiteral("lego"))
    {
        auto payload = std::make_shared<GeneratorPayload>();
        payload->style.id = styleId;
        payload->style.flow = std::move(flow);
        return payload;
    }
};

const QString imagePicker = QStringLiteral("ImagePickerViewModel");

} // namespace

TEST_F(QuestionRouting, CharacterPickerGoesWhereTheFlowSaysAfterTheCharacter)
{
    const struct {
        const char* what;
        Flow flow;
        QStringList expected;
    } cases[] = {
        { "gender", std::vector { Routing::gender }, { "root", "GenderPickerViewModel", imagePicker } },
        { "no flow", std::nullopt, { "root", "GenderPickerViewModel", imagePicker } },
        { "gender, items", std::vector { Routing::gender, Routing::items },
            { "root", "GenderPickerViewModel", "ItemsPickerViewModel" } },
        { "gender, box", std::vector { Routing::gender, Routing::box },
            { "root", "GenderPickerViewModel", "TitleInputViewModel" } },
        { "gender, photoPicker", std::vector { Routing::gender, Routing::photoPicker },
            { "root", "GenderPickerViewModel", imagePicker } },
        { "gender, gender", std::vector { Routing::gender, Routing::gender }, { "root" } },
        { "gender, initial", std::vector { Routing::gender, Routing::initial }, { "root" } },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        auto payload = payloadWithFlow(entry.flow);
        // Router(root) pushes from the root controller, so the picker lands right above it.
        pushGenderPicker(Router(root), payload, Storage::shared(), Haptics::shared());
        settle();
        ASSERT_EQ(stack(), (QStringList { "root", "GenderPickerViewModel" }));
        // The back swipe works on the picker and is turned off once the image picker is shown.
        EXPECT_TRUE(static_cast<ViewController*>(top())->isPopGestureEnabled());
        topModel<GenderPickerViewModel>()->select(QStringLiteral("cat"));
        topModel<GenderPickerViewModel>()->continueTapped();
        settle();
        EXPECT_EQ(payload->gender, Gender::cat);
        EXPECT_EQ(stack(), entry.expected);
        if (stack().last() == imagePicker) {
            EXPECT_FALSE(static_cast<ViewController*>(top())->isPopGestureEnabled()) << "no back swipe";
        }
        // Back to the root without animation, so each case starts from the root with its own
        // payload.
        navigation->popToRootViewController(false);
        settle();
    }
}

TEST_F(QuestionRouting, AttributesLeadToTheTitleAndTheTitleToThePhotoWhateverTheFlow)
{
    // The flow names photoPicker right after items, yet the title input comes in between.
    auto payload = payloadWithFlow(std::vector { Routing::items, Routing::photoPicker }, QStringLiteral("jdm"));
    pushItemsPicker(Router(root), payload);
    settle();
    topModel<ItemsPickerViewModel>()->toggleItem(AttributeItem::camera);
    topModel<ItemsPickerViewModel>()->continueTapped();
    settle();
    EXPECT_EQ(stack(), (QStringList { "root", "ItemsPickerViewModel", "TitleInputViewModel" }));
    EXPECT_TRUE(static_cast<ViewController*>(top())->isPopGestureEnabled());

    auto* title = topModel<TitleInputViewModel>();
    title->setText(QStringLiteral("Fast"));
    title->continueTapped();
    settle();
    EXPECT_EQ(stack(), (QStringList { "root", "ItemsPickerViewModel", "TitleInputViewModel", imagePicker }));
    EXPECT_FALSE(static_cast<ViewController*>(top())->isPopGestureEnabled());
    EXPECT_EQ(payload->items, std::vector { AttributeItem::camera });
    EXPECT_EQ(payload->title, QStringLiteral("Fast"));
}

TEST_F(QuestionRouting, BackLeavesEachScreenAndTheTitleFieldTakesTheFocusWhenShown)
{
    auto payload = payloadWithFlow(std::vector { Routing::gender, Routing::items });
    pushGenderPicker(Router(root), payload, Storage::shared(), Haptics::shared());
    settle();
    pushItemsPicker(Router(top()), payload);
    settle();
    pushTitleInput(Router(top()), payload);
    settle();
    // The field is looked up in the hosted view of the top controller, the title input.
    auto* titleField = top()->hostedView()->findChild<QQuickItem*>(QStringLiteral("titleField"));
    ASSERT_NE(titleField, nullptr);
    EXPECT_TRUE(titleField->hasActiveFocus());

    for (const QStringList& expected : { QStringList { "root", "GenderPickerViewModel", "ItemsPickerViewModel" },
             QStringList { "root", "GenderPickerViewModel" }, QStringList { "root" } }) {
        // goBack is called by name through the meta-object system, so each of these view models
        // must offer it as a slot or an invokable method.
        QMetaObject::invokeMethod(top()->viewModel(), "goBack");
        settle();
        EXPECT_EQ(stack(), expected);
    }
}

TEST_F(QuestionRouting, NothingIsShownAndNothingKeptWhenTheRootIsGone)
{
    auto payload = payloadWithFlow(std::vector { Routing::gender });
    // Adapts pushGenderPicker to the two-argument StyleStepScreen shape by passing the shared
    // store and haptics itself.
    const auto pushGenderPickerWithServices = [](const Router& from, std::shared_ptr<GeneratorPayload> flow) {
        pushGenderPicker(from, std::move(flow), Storage::shared(), Haptics::shared());
    };
    for (const ScreenRequests::StyleStepScreen& push : { ScreenRequests::StyleStepScreen(pushGenderPickerWithServices),
             ScreenRequests::StyleStepScreen(pushItemsPicker), ScreenRequests::StyleStepScreen(pushTitleInput) }) {
        // A null router has no controller to push from.
        push(Router(nullptr), payload);
        flushDeletions();
        // After deletions are flushed, a count of 1 means only this test still holds the payload:
        // no screen or pending object kept it.
        EXPECT_EQ(payload.use_count(), 1);
    }
    EXPECT_EQ(stack(), QStringList { "root" });
}
