#pragma once

#include "generation/GenerationSession.h"
#include "platform/DetachedTask.h"

#include <QCoroFuture>
#include <QFuture>
#include <QImage>
#include <QPromise>
#include <QTest>

#include <memory>
#include <tuple>

// Keeps a session busy, as a running generation would, until released; nothing shows after.
class HeldGeneration
{
public:
    explicit HeldGeneration(GenerationSession& session)
        : m_session(session)
    {
    }
    ~HeldGeneration() { release(); }

    void hold()
    {
        m_release = std::make_unique<QPromise<void>>();
        m_release->start();
        runDetached(m_session.run({
            .request = [released = m_release->future()](ImageGenerator&) { return waitFor(released); },
            .history = HistoryRecord::none,
            .previewFrom = nullptr,
            .previewOriginal = std::nullopt,
            .previewMadeBy = std::optional<Style>(),
            .failureToastSeconds = 0,
            .haptic = false,
            .processingTitle = std::nullopt,
        }));
    }

    // Returns once the session is no longer busy (or a few seconds later if it stays busy).
    void release()
    {
        if (!m_release)
            return;
        m_release->finish();
        m_release.reset();
        std::ignore = QTest::qWaitFor([this] { return !m_session.isBusy(); });
    }

private:
    static QCoro::Task<QImage> waitFor(QFuture<void> released)
    {
        co_await released;
        co_return QImage();
    }

    GenerationSession& m_session;
    std::unique_ptr<QPromise<void>> m_release;
};
