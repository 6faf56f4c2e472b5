/*
 * Logs an exception that escaped a detached task, with its message when it derives from
 * std::exception.
 */
#include "platform/DetachedTask.h"

#include "platform/PlatformLogging.h"

void detached_task::logEscaped(std::exception_ptr escaped)
{
    try {
        // Rethrowing recovers the exception's type from the exception_ptr.
        std::rethrow_exception(escaped);
    } catch (const std::exception& error) {
        qCWarning(lcDetachedTask).noquote() << "A background task failed:" << error.what();
    } catch (...) {
        qCWarning(lcDetachedTask) << "A background task failed with an unknown exception";
    }
}
