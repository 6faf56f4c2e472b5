/*
 * Test fixture that sets up a shown Quick window with a PlatformViewController as its root, so
 * that FilterViewRouter can present an ImagePickerController on it. SetUp hands Application the
 * QML engine before building the window. TearDown destroys the windows, flushes deferred deletes,
 * and only then detaches and destroys the engine. root is held through a QPointer so tests can see
 * the controller being deleted.
 */
#pragma once

#include "platform/Application.h"
#include "platform/ImagePickerController.h"
#include "platform/PlatformViewController.h"
#include "platform/Window.h"
#include "screens/filter/FilterViewRouter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A shown window whose root controller can present the system image picker.
class PickerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        Application::shared()->setQmlEngine(engine.get());
        quickWindow = std::make_unique<QQuickWindow>();
        quickWindow->resize(390, 844);
        window = std::make_unique<Window>(quickWindow.get());
        root = new PlatformViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // A failed assertion here stops the test before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(quickWindow.get()));
    }

    void TearDown() override
    {
        window.reset();
        quickWindow.reset();
        // Objects scheduled with deleteLater are destroyed here, while the engine is still
        // attached.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Application::shared()->setQmlEngine(nullptr);
        engine.reset();
    }

    ImagePickerController* presentedPicker() const
    {
        // Null when nothing is presented or when the presented controller is not an image picker.
        return qobject_cast<ImagePickerController*>(root->presentedViewController());
    }

    // Shows the picker through the filter router, as the screen would.
    ImagePickerController* pickWith(QObject* delegate) const
    {
        // A temporary router is enough: the picker stays presented on root after the router is
        // gone.
        FilterViewRouter(root).pickImage(delegate);
        return presentedPicker();
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> quickWindow;
    std::unique_ptr<Window> window;
    QPointer<PlatformViewController> root;
};
