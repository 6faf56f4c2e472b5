#pragma once

#include <QString>

#include <functional>
#include <memory>

// Tells the user why the application cannot go on, and returns once the message is closed.
class FatalMessage
{
public:
    virtual ~FatalMessage() = default;

    virtual void show(const QString& title, const QString& text) = 0;

    static std::shared_ptr<FatalMessage> shared();
    static void setShared(std::shared_ptr<FatalMessage> message);
    // How the shared instance is made; start-up installs it.
    static void installDefault(std::function<std::shared_ptr<FatalMessage>()> makeDefault);
};

// A window of its own over an event loop of its own; nothing without a graphical application.
class WindowFatalMessage final : public FatalMessage
{
public:
    void show(const QString& title, const QString& text) override;
};
