#include "platform/ServicesBootstrap.h"

Q_LOGGING_CATEGORY(lcServicesBootstrap, "quendra.services")

ServicesBootstrap::ServicesBootstrap()
    : m_recorded(lcServicesBootstrap())
{
}

ServicesBootstrap& ServicesBootstrap::shared()
{
    static ServicesBootstrap instance;
    return instance;
}

void ServicesBootstrap::configure(const QString& projectIdentifier)
{
    m_recorded.record(QStringLiteral("configure %1").arg(projectIdentifier),
        QStringLiteral("Messaging, analytics and remote configuration set up for project %1").arg(projectIdentifier));
}
