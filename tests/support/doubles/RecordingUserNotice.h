#pragma once

#include "platform/UserNotice.h"

#include <QStringList>

// Keeps the notices it is given instead of showing them.
class RecordingUserNotice : public UserNotice
{
public:
    void show(const QString& text) override { shown.append(text); }

    QStringList shown;
};
