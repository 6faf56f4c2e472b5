#pragma once

#include "services/NotificationPermission.h"

// Counts the permission requests; answers none.
class RecordingNotificationPermission final : public NotificationPermission
{
public:
    void requestNotificationPermission() override { ++requests; }

    int requests = 0;
};
