/*
 * Checks that ScreenRequests::showPreview pushes an ImagePreviewViewModel screen above the
 * router's root, each with its own router whose root is the pushed screen. Each shown preview logs
 * one screen view named "Preview". Popping deletes the preview's view model, and done() returns to
 * the first screen. A router whose root is deleted, or whose root is not in the navigation, shows
 * and logs nothing. The fixture's navigation, root, events and deletion flushing carry the checks.
 */
#include "support/PreviewFixture.h"

#include "navigation/ScreenRequests.h"
#include "screens/preview/ImagePreviewViewModel.h"

#include "QuendraQmlPlugins.h"
#include "support/doubles/InMemoryUserDefaults.h"

namespace
{

AITool flashlight()
{
    return AITool { QStringLiteral("flashlight"), QStringLiteral("Flashlight"), QString(), true };
}

class ResultRouting : public PreviewFixture
{
protected:
    ImagePreviewViewModel* shownPreview() const
    {
        // Null when the top screen is not a HostingController, so callers can ASSERT_NE on it.
        auto* top = qobject_cast<HostingController*>(navigation->topViewController());
        return top ? qobject_cast<ImagePreviewViewModel*>(top->viewModel()) : nullptr;
    }

    int previewScreenViews() const
    {
        int count = 0;
        // The bool comparison adds 0 or 1, counting logged events whose screen_name is "Preview".
        for (const auto& event : events->loggedEvents())
            count += event.parameters.value(QStringLiteral("screen_name")) == QStringLiteral("Preview");
        return count;
    }
};

} // namespace

TEST_F(ResultRouting, BothOperationsPushThePreviewAboveTheRootWithItsOwnRouter)
{
    const Router router(root);
    const QImage result = filled(64, 48, Qt::red);
    const Style style { QStringLiteral("toon"), QStringLiteral("Toon"), QString(), true, std::nullopt };

    // First push, from the root: a style and no source or tool.
    ScreenRequests::showPreview(router, { result, std::nullopt, style });
    ASSERT_TRUE(waitForTransitions());
    ImagePreviewViewModel* preview = shownPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->image(), result);
    EXPECT_FALSE(preview->originalimage().has_value()) << "no substitute source is made";
    EXPECT_EQ(preview->style(), style);
    EXPECT_FALSE(preview->tool().has_value());
    ASSERT_NE(preview->router(), nullptr);
    EXPECT_EQ(preview->router()->root(), navigation->topViewController());

    // Second push, routed from the first preview itself and carrying a tool. This leaves root,
    // preview and tool preview: three controllers.
    ScreenRequests::showPreview(
        Router(navigation->topViewController()), { result, filled(64, 48, Qt::blue), flashlight() });
    ASSERT_TRUE(waitForTransitions());
    ImagePreviewViewModel* toolPreview = shownPreview();
    ASSERT_NE(toolPreview, nullptr);
    EXPECT_NE(toolPreview, preview);
    EXPECT_EQ(toolPreview->tool(), flashlight());
    EXPECT_EQ(navigation->viewControllers().size(), 3) << "stacked above the producing screen";
    EXPECT_EQ(previewScreenViews(), 2);

    // The QPointer turns null once the popped view model is deleted, which flushDeletions lets
    // happen.
    QPointer<ImagePreviewViewModel> popped(toolPreview);
    toolPreview->back();
    ASSERT_TRUE(waitForTransitions());
    flushDeletions();
    EXPECT_TRUE(popped.isNull()) << "popping ends the preview's view model and router";
    EXPECT_EQ(shownPreview(), preview);

    // done() on the first preview leaves only the root.
    preview->done();
    ASSERT_TRUE(waitForTransitions());
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(ResultRouting, WithoutARootOrNavigationNothingIsShownOrLogged)
{
    // The router keeps a pointer to a screen deleted on the next line, so its root is gone.
    QPointer<HostingController> closed(screen(QStringLiteral("closed")));
    const Router orphan(closed);
    delete closed;
    ScreenRequests::showPreview(orphan, { filled(10, 10, Qt::red), std::nullopt, std::nullopt });
    ScreenRequests::showPreview(orphan, { filled(10, 10, Qt::red), std::nullopt, flashlight() });

    // This screen is never placed in the navigation.
    std::unique_ptr<HostingController> alone(screen(QStringLiteral("alone")));
    ScreenRequests::showPreview(Router(alone.get()), { filled(10, 10, Qt::red), std::nullopt, std::nullopt });

    ASSERT_TRUE(waitForTransitions());
    flushDeletions();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_EQ(previewScreenViews(), 0);
    // Neither screen gains an ImagePreviewViewModel child.
    EXPECT_TRUE(root->findChildren<ImagePreviewViewModel*>().isEmpty());
    EXPECT_TRUE(alone->findChildren<ImagePreviewViewModel*>().isEmpty());
}
