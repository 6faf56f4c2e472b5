#include "models/PhotoWork.h"

#include <QCoreApplication>
#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace
{

// Ten steps of niceness give a thread about a tenth of a normal thread's share of a busy core.
constexpr int photoWorkNiceness = 10;

} // namespace

QThreadPool* photoWorkPool()
{
    static QThreadPool* pool = [] {
        auto* workers = new QThreadPool(QCoreApplication::instance());
        workers->setMaxThreadCount(QThread::idealThreadCount());
        return workers;
    }();
    return pool;
}

void lowerCurrentThreadPriority()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
#ifdef Q_OS_LINUX
    // Qt maps LowPriority to nothing under Linux's default scheduler; a thread's niceness works.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), photoWorkNiceness);
#else
    QThread::currentThread()->setPriority(QThread::LowPriority);
#endif
}
