#pragma once

#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

// Opens URLs outside the application.
class URLHandler
{
public:
    virtual ~URLHandler() = default;
    // True when something on this machine handles the URL's scheme.
    virtual bool canOpen(const QUrl& url) const = 0;
    virtual bool open(const QUrl& url) = 0;

    static std::shared_ptr<URLHandler> shared();
    static void setShared(std::shared_ptr<URLHandler> handler);
    // How the shared instance is made; start-up installs it.
    static void installDefault(std::function<std::shared_ptr<URLHandler>()> makeDefault);
};

// The desktop's own handlers: a scheme can be opened when a mimeapps list or the desktop
// database names a program for "x-scheme-handler/<scheme>"; opening goes through the desktop.
class DesktopURLHandler : public URLHandler
{
public:
    DesktopURLHandler(); // the standard XDG lists
    explicit DesktopURLHandler(QStringList associationFiles);

    bool canOpen(const QUrl& url) const override;
    bool open(const QUrl& url) override;

    static QStringList standardAssociationFiles();

private:
    QStringList m_associationFiles;
};
