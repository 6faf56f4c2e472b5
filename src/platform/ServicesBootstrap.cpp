/*
 * Keeps one bootstrap per process, created on first use. On configure it records the call with the
 * project identifier and logs a line naming that project through the services-bootstrap logging
 * category.
 */
#include "platform/ServicesBootstrap.h"

#include "models/SharedSlot.h"
#include "platform/PlatformLogging.h"

namespace
{

SharedSlot<ServicesBootstrap>& sharedSlot()
{
    static SharedSlot<ServicesBootstrap> slot([] { return std::make_shared<ServicesBootstrap>(); });
    return slot;
}

} // namespace

ServicesBootstrap::ServicesBootstrap()
    : m_recorded(lcServicesBootstrap())
{
}

std::shared_ptr<ServicesBootstrap> ServicesBootstrap::shared()
{
    return sharedSlot().get();
}

void ServicesBootstrap::configure(const QString& projectIdentifier)
{
    m_recorded.record(QStringLiteral("configure %1").arg(projectIdentifier),
        QStringLiteral("Messaging, analytics and remote configuration set up for project %1").arg(projectIdentifier));
}
