/*
 * Runs the image picker's push through the navigation fixture and checks the screen that ends up
 * on top. Before each test the fixture installs a shared analytics service, in-memory user
 * defaults and a fake remote configuration. After each test it fails if any warning was collected.
 * `shownScreen` unwraps the top controller into its view model, so a wrong screen reads as null.
 */
#include "ui/shell/ShellFixture.h"

#include "platform/EventAnalyticsClient.h"
#include "platform/UserDefaults.h"
#include "screens/imagepicker/ImagePickerRouter.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "services/AnalyticsService.h"
#include "services/RemoteService.h"
#include "services/Storage.h"
#include "support/doubles/FakeRemoteConfigSource.h"

#include "QuendraQmlPlugins.h"

namespace
{

class ImagePickerScreen : public NavigationFixture
{
protected:
    void SetUp() override
    {
        NavigationFixture::SetUp();
        // The first client is kept in `events` so a test can reach it.
        AnalyticsService::setShared(
            std::make_unique<AnalyticsService>(events, std::make_shared<EventAnalyticsClient>()));
        Storage::shared().setUserDefaults(std::make_shared<InMemoryUserDefaults>());
        RemoteService::setShared(std::make_shared<FakeRemoteConfigSource>());
    }

    void TearDown() override
    {
        // Runs before the base tear-down, while the fixture still holds the collected warnings.
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
        NavigationFixture::TearDown();
    }

    ImagePickerViewModel* shownScreen() const
    {
        auto* top = qobject_cast<HostingController*>(navigation->topViewController());
        // Null when the top controller is not a HostingController or its view model is not an
        // image picker, so the test's assertion catches a wrong screen.
        return top ? qobject_cast<ImagePickerViewModel*>(top->viewModel()) : nullptr;
    }

    std::shared_ptr<EventAnalyticsClient> events = std::make_shared<EventAnalyticsClient>();
};

// A plain Router over the fixture's root, handed to `pushImagePicker` as the caller.
class RootRouter : public Router
{
public:
    using Router::Router;
};

} // namespace

TEST_F(ImagePickerScreen, PushShowsTheScreenWithTheBackSwipeOff)
{
    auto payload = std::make_shared<GeneratorPayload>();
    pushImagePicker(RootRouter(root), payload);
    // The top controller changes only once the push transition has finished.
    waitForTransitions();
    ImagePickerViewModel* screen = shownScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->router(), nullptr);
    // The screen's router is rooted at the pushed controller, not at the caller's root.
    EXPECT_EQ(screen->router()->root(), navigation->topViewController());
    EXPECT_EQ(screen->payload(), payload);
    auto* controller = qobject_cast<ViewController*>(navigation->topViewController());
    // The image picker is pushed with the back swipe turned off.
    EXPECT_FALSE(controller->isPopGestureEnabled());
}
