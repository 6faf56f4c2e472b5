#include "SettingsRouter.h"

#include "models/AppConfig.h"
#include "models/Links.h"
#include "navigation/ScreenRequests.h"
#include "platform/Application.h"
#include "platform/ShareSheet.h"
#include "platform/UserNotice.h"

SettingsRouter::SettingsRouter(PlatformViewController* root)
    : Router(root)
{
}

void SettingsRouter::showHistory() const
{
    ScreenRequests::showHistory(*this);
}

void SettingsRouter::composeSupportMail()
{
    PlatformViewController* from = root();
    if (!from)
        return;
    if (!MailComposeController::canSendMail()) {
        UserNotice::shared()->show(noMailProgramText);
        return;
    }
    auto* composer = new MailComposeController;
    composer->setSubject(mailSubject);
    composer->setToRecipients({ AppConfig::shared()->string("supportEmail") });
    composer->setMailComposeDelegate(this);
    from->present(composer, true);
}

void SettingsRouter::mailComposeControllerDidFinish(MailComposeController*, Result result)
{
    if (PlatformViewController* from = root())
        from->dismiss(true);
    if (result == Result::failed)
        UserNotice::shared()->show(noMailProgramText);
}

std::optional<QUrl> writeReviewURL(const std::optional<QUrl>& appStorePage)
{
    if (!appStorePage)
        return std::nullopt;
    const QString text = QStringLiteral("itms-apps://") + appStorePage->path(QUrl::FullyEncoded)
        + QStringLiteral("?action=write-review&mt=8");
    return QUrl(text, QUrl::StrictMode);
}

void openReviewPage()
{
    openExternalURL(writeReviewURL(appStoreURL()));
}

void shareApp()
{
    const auto& link = appStoreURL();
    PlatformViewController* top = Application::shared()->topViewController();
    if (!link || !top)
        return;
    top->present(new ShareSheetController({ QVariant::fromValue(*link) }), true);
}
