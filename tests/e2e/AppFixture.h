#pragma once

#include "app/AppDelegate.h"
#include "app/Launch.h"
#include "models/GeneratorPayload.h"
#include "platform/Window.h"
#include "support/StandinBackend.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class Keychain;
class NavigationController;
class PlatformViewController;
class QQuickItem;
class QQuickWindow;

// The whole application in this process: its main interface, AppDelegate, services and
// history database in a temporary folder, against the stand-in backend on loopback. Tests
// drive it through the window by objectName, as a user would.
class AppFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Clicks the centre of the visible item named `objectName`, on the top screen or in a
    // layer above it; fails the test when there is none.
    void tap(const QString& objectName);
    // Types into the item that has the focus.
    void type(const QString& text);
    // Spins the event loop until `condition` holds; false after `timeoutMs`.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

    Window* window() const;
    QQuickWindow* quickWindow() const;
    // The visible item named `objectName`, or none.
    QQuickItem* find(const QString& objectName) const;
    NavigationController* navigation() const;
    // The controller of the main frame (the tab pages), at the bottom of the stack.
    PlatformViewController* mainFrame() const;
    PlatformViewController* topController() const;
    // The view model of the top screen, when it is a T.
    template <class T> T* topScreen() const { return qobject_cast<T*>(topViewModel()); }

    // Opens the photo screen with the payload as the home page does.
    void openImagePicker(std::shared_ptr<GeneratorPayload> payload);
    // Answers the picker shown now (library or camera) with the photo file.
    void pickPhoto(const QString& file);
    // A JPEG photo of that size written into the temporary folder.
    QString photoFile(int width, int height);

    // Requests the stand-in received since this test started, for one path.
    nlohmann::json requestsTo(const QString& path) const;
    // Analytics events logged since this test started, by name.
    QStringList loggedEvents() const;
    // JPEG files the photo album has written during this test.
    QStringList albumFiles() const;
    QString documentsFolder() const;

    // The keychain the secure store uses for each test: a fresh one in memory.
    virtual std::shared_ptr<Keychain> secureStore() const;
    // Called in SetUp once the main interface is shown, before the launch is handled.
    virtual void interfaceShown() { }

    StandinBackend& backend = StandinBackend::shared();
    WarningCollector warnings;

private:
    QObject* topViewModel() const;

    static QTemporaryDir* s_home;
    std::unique_ptr<QTemporaryDir> m_settings;
    // Torn down as the application tears it down.
    std::unique_ptr<MainInterface> m_interface;
    int m_eventsBefore = 0;
    QStringList m_albumBefore;
};
