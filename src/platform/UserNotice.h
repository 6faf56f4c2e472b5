#pragma once

#include <QString>

#include <functional>
#include <memory>

// A short message to the user about what a desktop part could not do (a chosen file that is
// not a picture), so that it never fails in silence. Start-up installs the toast that shows it.
class UserNotice
{
public:
    virtual ~UserNotice() = default;

    virtual void show(const QString& text) = 0;

    static std::shared_ptr<UserNotice> shared();
    static void setShared(std::shared_ptr<UserNotice> notice);
    // How the shared instance is made; start-up installs it.
    static void installDefault(std::function<std::shared_ptr<UserNotice>()> makeDefault);
};
