#pragma once

#include "app/ScreenBindings.h"
#include "generation/GenerationSession.h"
#include "navigation/HostingController.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/QmlViews.h"
#include "platform/Window.h"
#include "support/HistoryFolder.h"
#include "support/TestSupport.h"
#include "ui/AssetCatalogue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A phone-sized window on the offscreen platform, its Window and an engine for the views.
class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bindScreenRequests(&session, HistoryFolder::history());
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        registerAssetImageProvider(*engine);
        Application::shared()->setQmlEngine(engine.get());
        quickWindow = std::make_unique<QQuickWindow>();
        quickWindow->resize(390, 844);
        window = std::make_unique<Window>(quickWindow.get());
    }

    void TearDown() override
    {
        delete m_generationLayer;
        window.reset();
        quickWindow.reset();
        flushDeletions();
        Application::shared()->setQmlEngine(nullptr);
        engine.reset();
    }

    static void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A hosting controller around the probe view, with a view model named after the screen.
    static HostingController* screen(const QString& name)
    {
        auto* model = new QObject;
        model->setObjectName(name);
        return new HostingController(
            QUrl::fromLocalFile(QStringLiteral(QUENDRA_FIXTURES_DIR "/shell/ProbeView.qml")), model, QString());
    }

    // The window's processing screen and consent alert, following `session`; made on first use.
    QQuickItem* generationLayer()
    {
        if (!m_generationLayer) {
            m_generationLayer
                = createQmlItem(QUrl(QStringLiteral("qrc:/qt/qml/Quendra/Generation/GenerationLayer.qml")),
                    { { QStringLiteral("session"), QVariant::fromValue(&session) } });
            m_generationLayer->setParentItem(quickWindow->contentItem());
        }
        return m_generationLayer;
    }

    void showWindow()
    {
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(quickWindow.get()));
    }

    WarningCollector warnings;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> quickWindow;
    std::unique_ptr<Window> window;
    GenerationSession session { HistoryFolder::history() };

private:
    QPointer<QQuickItem> m_generationLayer;
};

// A shown window whose root is a navigation controller around one screen, "root".
class NavigationFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        root = screen(QStringLiteral("root"));
        navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        showWindow();
    }

    // True once the push or pop in flight has finished; callers assert it.
    [[nodiscard]] bool waitForTransitions()
    {
        return QTest::qWaitFor([&] { return !navigation->isTransitioning(); }, 3000);
    }

    HostingController* root = nullptr;
    NavigationController* navigation = nullptr;
};
