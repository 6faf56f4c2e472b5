#pragma once

#include "platform/FatalMessage.h"

#include <cstdio>

// Writes the message to stderr instead of showing a window, so that a death test can read it.
class PrintingFatalMessage : public FatalMessage
{
public:
    void show(const QString& title, const QString& text) override
    {
        std::fprintf(stderr, "Shown: %s: %s\n", qPrintable(title), qPrintable(QString(text).replace('\n', ' ')));
    }
};
