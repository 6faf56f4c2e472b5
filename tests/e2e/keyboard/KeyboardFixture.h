/*
 * KeyboardFixture activates the app window after AppFixture's setup and drives it with real key
 * clicks. findItem gives a recursive item search by name, and toonPayload gives a ready style
 * payload. SetUp waits for the window to become active before any press. TearDown dismisses popups
 * and clears the clipboard before AppFixture tears down, because tests paste images and raise
 * toasts.
 */
#pragma once

#include "e2e/AppFixture.h"
#include "services/PopupPresenter.h"
#include "ui/RootViewModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

// The payload's one style is also its section's only style, and the gender and title are already
// filled in.
inline std::shared_ptr<GeneratorPayload> toonPayload()
{
    auto payload = std::make_shared<GeneratorPayload>();
    payload->style = Style { QStringLiteral("toon"), QStringLiteral("Toon"), QString(), true, std::nullopt };
    payload->section.styles = { payload->style };
    payload->gender = Gender::female;
    payload->title = QStringLiteral("Ada");
    return payload;
}

// Searches depth first, checking `item` itself before its children. It returns null when no item
// has the name.
inline QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The application in its active window, driven by real key events.
class KeyboardFixture : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_window = quickWindow();
        // Waits for activation so that the first key press meets an active window.
        m_window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    }

    void TearDown() override
    {
        PopupPresenter::dismiss();
        // Otherwise an image pasted by one test would stay on the clipboard for the next.
        QGuiApplication::clipboard()->clear();
        AppFixture::TearDown();
    }

    RootViewModel* root() const { return AppDelegate::shared()->viewModel(); }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window, key, modifiers);
    }

    // The item must exist and layout must be polished before the tap lands.
    void tapLaidOut(const QString& objectName)
    {
        ASSERT_TRUE(waitFor([&] { return find(objectName) != nullptr; })) << objectName.toStdString();
        ASSERT_TRUE(QQuickTest::qWaitForPolish(m_window));
        tap(objectName);
    }

    QQuickItem* focused() const { return m_window->activeFocusItem(); }

    // The window's one focus ring, shown or not.
    QQuickItem* focusRing() const { return findItem(m_window->contentItem(), QStringLiteral("focusRing")); }

    QQuickWindow* m_window = nullptr;
};
