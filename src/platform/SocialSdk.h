#pragma once

#include "platform/RecordedCalls.h"

#include <QUrl>
#include <QVariantMap>
#include <memory>

// The social-network SDK's application delegate and settings. Nothing to talk to on the
// desktop: it records and logs, and opens no URL.
class SocialSdk
{
public:
    SocialSdk();

    static std::shared_ptr<SocialSdk> shared();

    // Finished launching with the launch options.
    bool didFinishLaunching(const QVariantMap& launchOptions);
    void setAppId(const QString& identifier);
    void activateApp();
    // Opening a URL: none belongs to this SDK on the desktop, so the answer is false.
    bool openUrl(const QUrl& url, const QVariantMap& options);

    RecordedCalls& recorded() { return m_recorded; }

private:
    RecordedCalls m_recorded;
};
