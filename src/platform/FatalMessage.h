#pragma once

#include <QString>

#include <memory>

// Tells the user why the application cannot go on, and returns once the message is closed.
class FatalMessage
{
public:
    virtual ~FatalMessage() = default;

    virtual void show(const QString& title, const QString& text) = 0;

    // A window of its own (nothing without a graphical application).
    static std::shared_ptr<FatalMessage> shared();
    static void setShared(std::shared_ptr<FatalMessage> message);
};
