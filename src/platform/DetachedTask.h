#pragma once

#include <QCoroTask>

#include <exception>
#include <utility>

namespace detached_task
{
void logEscaped(std::exception_ptr escaped);

template <typename T> QCoro::Task<> awaitAndLog(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (...) {
        logEscaped(std::current_exception());
    }
}
} // namespace detached_task

// Lets a task run on without anyone awaiting it. Its result is dropped; an exception escaping
// it is logged instead of vanishing with the unawaited task.
template <typename T> void runDetached(QCoro::Task<T> task)
{
    detached_task::awaitAndLog(std::move(task));
}
