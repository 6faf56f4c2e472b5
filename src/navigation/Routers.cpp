/*
 * Routers hold their root controller through a QPointer, so every method checks that it still
 * exists and does nothing when it is gone. push builds and prepares the new screen before it looks
 * for a navigation stack. openExternalURL goes through the shared application and shows a notice
 * when no program takes the link.
 */
#include "navigation/Routers.h"

#include "models/Links.h"
#include "navigation/HostingController.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/UserNotice.h"

#include <memory>

Router::Router(PlatformViewController* root)
    : m_root(root)
{
}

Router::~Router() = default;

PlatformViewController* Router::root() const
{
    return m_root;
}

HostingController* Router::push(
    const QUrl& view, QObject* viewModel, const std::function<void(HostingController*)>& prepare) const
{
    // The unique_ptr owns the controller until it is pushed. Without a navigation stack it is
    // destroyed on return, after prepare has already run.
    auto controller = std::make_unique<HostingController>(view, viewModel, QString());
    if (prepare)
        prepare(controller.get());
    NavigationController* navigation = m_root ? m_root->navigationController() : nullptr;
    if (!navigation)
        return nullptr;
    // Ownership passes to the navigation stack only once that stack is known to exist.
    HostingController* pushed = controller.release();
    navigation->pushViewController(pushed, true);
    return pushed;
}

bool Router::canPush() const
{
    return m_root && m_root->navigationController();
}

void NavigationRouter::close(bool pop) const
{
    PlatformViewController* controller = root();
    if (!controller)
        return;
    // When pop is false, the controller is dismissed instead of popped.
    if (!pop) {
        controller->dismiss(true);
        return;
    }
    if (auto* navigation = controller->navigationController())
        navigation->popViewController(true);
}

void NavigationRouter::dismiss() const
{
    if (PlatformViewController* controller = root())
        controller->dismiss(true);
}

void URLRouter::openTerms() const
{
    openExternal(termsURL());
}

void URLRouter::openPrivacy() const
{
    openExternal(privacyURL());
}

void URLRouter::openExternal(const std::optional<QUrl>& url) const
{
    openExternalURL(url);
}

void openExternalURL(const std::optional<QUrl>& url)
{
    // An absent, invalid or empty link is ignored with no notice.
    if (!url || !url->isValid() || url->isEmpty())
        return;
    const auto application = Application::shared();
    // open is tried only after canOpenURL agrees. Either failure shows the same notice.
    if (!application->canOpenURL(*url) || !application->open(*url))
        UserNotice::shared()->show(noProgramForLinkText);
}

void UploadPhotoPickerRouter::showImagePicker(ImagePickerController::SourceType source, QObject* delegate) const
{
    if (PlatformViewController* presenter = root())
        ImagePickerController::present(source, delegate, *presenter, ImagePickerController::PhotoUse::upload);
}
