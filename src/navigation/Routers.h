#pragma once

#include "platform/ImagePickerController.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class HostingController;
class PlatformViewController;

// A screen's router: the only place that creates and shows the next screen. It knows the
// controller hosting its screen only weakly, and does nothing once that controller is gone.
class Router
{
public:
    explicit Router(PlatformViewController* root);
    virtual ~Router();
    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;

    PlatformViewController* root() const;

    // Wraps a screen's view and view model in a hosting controller, lets `prepare` wire the
    // screen (its router's root is the new controller), and pushes it onto the navigation
    // stack of `root`, animated. Absent, with the screen released, when `root` or its
    // navigation controller is gone.
    HostingController* push(
        const QUrl& view, QObject* viewModel, const std::function<void(HostingController*)>& prepare = {}) const;
    // Whether push would show a screen now; checked before a view model that logs or counts on
    // construction is made.
    bool canPush() const;

private:
    QPointer<PlatformViewController> m_root;
};

class NavigationRouter : public virtual Router
{
public:
    NavigationRouter()
        : Router(nullptr)
    {
    }

    // Pops the top screen (pop), or dismisses what root presents or root itself.
    void close(bool pop) const;
    void dismiss() const;
};

// Presents the photo picker over its root for a photo that is uploaded, so the picker decodes no
// more than the upload size.
class UploadPhotoPickerRouter : public virtual Router
{
public:
    UploadPhotoPickerRouter()
        : Router(nullptr)
    {
    }

    // `delegate` receives the pick; nothing is shown once the root is gone.
    void showImagePicker(ImagePickerController::SourceType source, QObject* delegate) const;
};

// Told when a link cannot be handed to a program.
inline const QString noProgramForLinkText = QStringLiteral("No program on this computer opens this link.");

// Opens the link in the desktop's browser when it is valid and something can open it; says so
// in a toast when nothing can.
void openExternalURL(const std::optional<QUrl>& url);

class URLRouter : public virtual Router
{
public:
    URLRouter()
        : Router(nullptr)
    {
    }

    void openTerms() const;
    void openPrivacy() const;
    // openExternalURL().
    void openExternal(const std::optional<QUrl>& url) const;
};
