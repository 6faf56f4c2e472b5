#pragma once

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <utility>

// The pool that decodes and encodes photos and answers. Its threads run below the UI thread's
// priority: a burst of work on every core must not keep the UI thread from its frames.
QThreadPool* photoWorkPool();

// Lowers the calling thread's scheduling priority once; later calls do nothing.
void lowerCurrentThreadPriority();

// QtConcurrent::run on the photo work pool.
template <class Function, class... Args> auto runPhotoWork(Function function, Args&&... args)
{
    return QtConcurrent::run(
        photoWorkPool(),
        [function = std::move(function)](auto&&... arguments) {
            lowerCurrentThreadPriority();
            return std::invoke(function, std::forward<decltype(arguments)>(arguments)...);
        },
        std::forward<Args>(args)...);
}
