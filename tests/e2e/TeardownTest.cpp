#include "AppFixture.h"

#include "platform/NavigationController.h"
#include "platform/PlatformViewController.h"
#include "screens/imagepicker/ImagePickerViewModel.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <map>

namespace
{

std::shared_ptr<GeneratorPayload> toonPayload()
{
    auto payload = std::make_shared<GeneratorPayload>();
    payload->style = Style { QStringLiteral("toon"), QStringLiteral("Toon"), QString(), true, std::nullopt };
    payload->section.styles = { payload->style };
    payload->gender = Gender::male;
    return payload;
}

} // namespace

// The window is closed right after a screen was popped and the layer above it dismissed, while
// their deletion still waits: every view (theirs, the main frame's and the root's) goes while
// the window that showed it still exists, not in that window's own teardown.
TEST_F(AppFixture, AtCloseEveryReleasedViewIsDestroyedBeforeItsWindow)
{
    openImagePicker(toonPayload());
    ASSERT_NE(topScreen<ImagePickerViewModel>(), nullptr);
    tap(QStringLiteral("galleryButton"));
    PlatformViewController* screen = topController();
    ASSERT_TRUE(waitFor([&] { return screen->presentedViewController() != nullptr; })) << "no layer was presented";

    const std::map<std::string, QQuickItem*> views {
        { "root", navigation()->view() },
        { "main frame", mainFrame()->view() },
        { "pushed screen", screen->view() },
        { "presented layer", screen->presentedViewController()->view() },
    };
    QObject recorder;
    bool windowDestroyed = false;
    QObject::connect(window(), &QObject::destroyed, &recorder, [&] { windowDestroyed = true; });
    std::map<std::string, bool> destroyedBeforeWindow;
    for (const auto& [name, view] : views) {
        QObject::connect(
            view, &QObject::destroyed, &recorder, [&, name = name] { destroyedBeforeWindow[name] = !windowDestroyed; });
    }

    screen->dismiss(false);
    navigation()->popViewController(false);
    TearDown();

    ASSERT_TRUE(windowDestroyed);
    for (const auto& [name, view] : views) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(destroyedBeforeWindow.count(name)) << "never destroyed";
        EXPECT_TRUE(destroyedBeforeWindow.at(name)) << "destroyed after its window";
    }
}
