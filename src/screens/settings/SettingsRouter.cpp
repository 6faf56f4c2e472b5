/*
 * Navigation for the settings page: history, support mail, and the store's review and share
 * actions. Mail checks for a root and a mail program, then presents the composer with this router
 * as its delegate. The delegate callback dismisses the composer and reports a failure through the
 * notice.
 */
#include "SettingsRouter.h"

#include "models/Links.h"
#include "navigation/ScreenRequests.h"
#include "platform/ShareSheet.h"
#include "platform/UserNotice.h"

SettingsRouter::SettingsRouter(PlatformViewController* root, std::shared_ptr<UserNotice> notice, QString supportEmail)
    : Router(root)
    , m_notice(std::move(notice))
    , m_supportEmail(std::move(supportEmail))
{
}

void SettingsRouter::showHistory() const
{
    ScreenRequests::showHistory(*this);
}

void SettingsRouter::composeSupportMail()
{
    PlatformViewController* from = root();
    // With no root there is nothing to present on, and no notice is shown either.
    if (!from)
        return;
    if (!MailComposeController::canSendMail()) {
        m_notice->show(noMailProgramText);
        return;
    }
    auto* composer = new MailComposeController;
    composer->setSubject(mailSubject);
    composer->setToRecipients({ m_supportEmail });
    composer->setMailComposeDelegate(this);
    from->present(composer, true);
}

void SettingsRouter::mailComposeControllerDidFinish(MailComposeController*, Result result)
{
    if (PlatformViewController* from = root())
        from->dismiss(true);
    // Only a failed result shows the notice; any other result just closes the composer.
    if (result == Result::failed)
        m_notice->show(noMailProgramText);
}

std::optional<QUrl> writeReviewURL(const std::optional<QUrl>& appStorePage)
{
    if (!appStorePage)
        return std::nullopt;
    const QString text = QStringLiteral("itms-apps://") + appStorePage->path(QUrl::FullyEncoded)
        + QStringLiteral("?action=write-review&mt=8");
    // StrictMode makes malformed text give an invalid QUrl rather than a repaired one.
    return QUrl(text, QUrl::StrictMode);
}

void openReviewPage()
{
    // An absent store page passes nullopt on to openExternalURL.
    openExternalURL(writeReviewURL(appStoreURL()));
}

void shareApp(PlatformViewController* top)
{
    const auto& link = appStoreURL();
    // Nothing is presented without a store link or a screen to cover.
    if (!link || !top)
        return;
    top->present(new ShareSheetController({ QVariant::fromValue(*link) }), true);
}
