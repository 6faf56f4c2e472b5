#pragma once

// Asks the user whether the application may show notifications; whoever implements it acts on
// the answer.
class NotificationPermission
{
public:
    virtual ~NotificationPermission() = default;

    virtual void requestNotificationPermission() = 0;
};
