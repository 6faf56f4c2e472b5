#pragma once

#include "support/AccessibleTree.h"
#include "support/PreviewFixture.h"

#include "platform/ControlAccessibility.h"
#include "platform/Keychain.h"
#include "platform/ModalLayerAccessibility.h"
#include "platform/NavigationController.h"
#include "platform/PhotoAlbum.h"
#include "services/KeychainStorage.h"
#include "services/PopupPresenter.h"
#include "support/doubles/InMemoryKeychain.h"
#include "support/doubles/RecordingPhotoAlbum.h"

#include <QQuickItem>
#include <QtQuickTest/quicktest.h>

#include <algorithm>

// Screens the way a screen reader meets them: pushed and presented through the application's
// own controllers on a shown window, checked in each state that a screen can be in.
class ScreenStates : public PreviewFixture
{
protected:
    void SetUp() override
    {
        // As at start-up: before any window, so that controls and layers take their interfaces.
        installControlAccessibility();
        installModalLayerAccessibility();
        activateAccessibility();
        PreviewFixture::SetUp();
        PhotoAlbum::setShared(std::make_shared<RecordingPhotoAlbum>());
        KeychainStorage::setShared(std::make_shared<KeychainStorage>(std::make_shared<InMemoryKeychain>()));
        ASSERT_TRUE(toastDismissed());
    }

    void TearDown() override
    {
        EXPECT_TRUE(toastDismissed());
        PhotoAlbum::setShared(nullptr);
        PreviewFixture::TearDown();
    }

    // The window (or the part under `root`) as a screen reader reads it once pushes and layouts
    // have settled. The stack is the window's current root: a launch replaces the fixture's.
    ::testing::AssertionResult readable(QObject* root = nullptr)
    {
        auto* stack = qobject_cast<NavigationController*>(window->rootViewController());
        if (!QTest::qWaitFor([&] { return !stack || !stack->isTransitioning(); }))
            return ::testing::AssertionFailure() << "a push never settled";
        if (!QQuickTest::qWaitForPolish(quickWindow.get()))
            return ::testing::AssertionFailure() << "the window never settled its layout";
        return everyControlIsNamed(root ? root : quickWindow.get());
    }

    // The application's own layer under Qt's file dialog, once the dialog is open. The dialog
    // itself, which stands in when the desktop offers none, is the toolkit's: its controls are
    // left to it.
    ::testing::AssertionResult readableUnderFileDialog()
    {
        const bool opened = QTest::qWaitFor([&] {
            const auto children = quickWindow->children();
            return std::any_of(children.cbegin(), children.cend(), [](const QObject* child) {
                return child->inherits("QQuickFileDialogImpl") && child->property("opened").toBool();
            });
        });
        if (!opened)
            return ::testing::AssertionFailure() << "no file dialog opened";
        return readable(presented()->view());
    }

    // The model of the screen on top of the fixture's stack once its push has settled.
    template <class Model> Model* top()
    {
        if (!waitForTransitions())
            return nullptr;
        auto* screen = qobject_cast<HostingController*>(navigation->topViewController());
        return screen ? qobject_cast<Model*>(screen->viewModel()) : nullptr;
    }

    // The layer presented over the stack or over its top screen.
    PlatformViewController* presented() const
    {
        if (PlatformViewController* layer = navigation->presentedViewController())
            return layer;
        return navigation->topViewController()->presentedViewController();
    }

    // A presented layer once it has slid in.
    [[nodiscard]] bool layerShown()
    {
        return QTest::qWaitFor([&] { return presented() && presented()->view() && presented()->view()->y() == 0; });
    }

    // The dismissal is carried out on the main thread; a toast asked for before then is dropped.
    [[nodiscard]] static bool toastDismissed()
    {
        PopupPresenter::dismiss();
        return QTest::qWaitFor([] { return !PopupPresenter::isShown(); });
    }

    static QImage photo(QColor color, QSize size = { 600, 800 })
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }
};
