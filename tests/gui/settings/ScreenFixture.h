#pragma once

#include "support/QmlHarness.h"
#include "support/ShellFixture.h"

#include "platform/Haptics.h"
#include "platform/Keychain.h"
#include "platform/PhotoAlbum.h"
#include "platform/URLHandler.h"
#include "services/KeychainStorage.h"
#include "services/PopupPresenter.h"
#include "support/doubles/InMemoryKeychain.h"
#include "support/doubles/PopupRecorder.h"
#include "support/doubles/RecordingPhotoAlbum.h"
#include "support/doubles/RecordingURLHandler.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

// A shown main navigation stack (root screen "root") with the platform doubles the settings
// and history screens reach: an in-memory keychain, recorded URLs, photo album and haptics.
class ScreenFixture : public NavigationFixture
{
protected:
    void SetUp() override
    {
        // Controls name themselves for screen readers only while one listens.
        QAccessible::setActive(true);
        NavigationFixture::SetUp();
        KeychainStorage::setShared(std::make_shared<KeychainStorage>(keychain));
        PhotoAlbum::setShared(album);
        useURLSchemes({ QStringLiteral("https"), QStringLiteral("mailto"), QStringLiteral("itms-apps") });
        Haptics::shared()->recorded().clear();
        clearShownPopups();
    }

    void TearDown() override
    {
        PopupPresenter::dismiss();
        QCoreApplication::processEvents();
        URLHandler::setShared(std::make_shared<RecordingURLHandler>());
        NavigationFixture::TearDown();
        EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join(u'\n').toStdString();
    }

    // What this desktop has programs for; the handler records what is opened.
    void useURLSchemes(const QStringList& schemes)
    {
        auto handler = std::make_shared<RecordingURLHandler>(schemes);
        urls = handler.get();
        URLHandler::setShared(std::move(handler));
    }

    template <class T = QQuickItem> T* find(const QString& name, QObject* within) const
    {
        return qobject_cast<T*>(QmlHarness::findObject(name, within));
    }

    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(quickWindow.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // What a screen reader reads for the item.
    static QString accessibleName(QQuickItem* item)
    {
        QAccessibleInterface* accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return accessible ? accessible->text(QAccessible::Name) : QString();
    }

    HostingController* topScreen() const { return qobject_cast<HostingController*>(navigation->topViewController()); }

    std::shared_ptr<InMemoryKeychain> keychain = std::make_shared<InMemoryKeychain>();
    std::shared_ptr<RecordingPhotoAlbum> album = std::make_shared<RecordingPhotoAlbum>();
    RecordingURLHandler* urls = nullptr;
};
