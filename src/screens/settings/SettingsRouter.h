#pragma once

#include "navigation/Routers.h"
#include "platform/MailComposer.h"

#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

class UserNotice;

// The settings page's router: pushes the history, presents the support mail and opens the
// legal pages. Its root is the hosting controller of the main frame's root view.
class SettingsRouter : public QObject, public NavigationRouter, public URLRouter, public MailComposeControllerDelegate
{
    Q_OBJECT
    Q_INTERFACES(MailComposeControllerDelegate)

public:
    static inline const QString mailSubject = QStringLiteral("Quendra");
    static inline const QString noMailProgramText = QStringLiteral("No mail program on this computer takes the mail.");

    // `notice` tells when no mail program takes the mail to `supportEmail`.
    SettingsRouter(PlatformViewController* root, std::shared_ptr<UserNotice> notice, QString supportEmail);

    void showHistory() const;
    // A mail to the support address, when this desktop has a mail program; else a toast says
    // there is none.
    void composeSupportMail();
    void mailComposeControllerDidFinish(MailComposeController* controller, Result result) override;

private:
    std::shared_ptr<UserNotice> m_notice;
    QString m_supportEmail;
};

// The store's write-review link for the application's store page: "itms-apps://", the page's
// path, "?action=write-review&mt=8". Absent without a store page.
std::optional<QUrl> writeReviewURL(const std::optional<QUrl>& appStorePage);
// Opens the write-review link when a program handles its scheme.
void openReviewPage();
// The share sheet with the application's store page, over `top` (the topmost screen).
void shareApp(PlatformViewController* top);
