#pragma once

#include "platform/URLHandler.h"

#include <QList>

// Answers from a fixed set of schemes and records what was asked and opened.
class RecordingURLHandler : public URLHandler
{
public:
    explicit RecordingURLHandler(QStringList openableSchemes = {})
        : m_schemes(std::move(openableSchemes))
    {
    }

    bool canOpen(const QUrl& url) const override
    {
        asked.append(url);
        return m_schemes.contains(url.scheme());
    }

    bool open(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }

    QList<QUrl> opened;
    mutable QList<QUrl> asked;

private:
    QStringList m_schemes;
};
