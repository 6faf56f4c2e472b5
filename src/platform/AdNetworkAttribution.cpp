#include "platform/AdNetworkAttribution.h"

#include <QDebug>
#include <QMutexLocker>

namespace
{

QMutex sharedMutex;

std::shared_ptr<AdNetworkAttribution>& sharedSlot()
{
    static std::shared_ptr<AdNetworkAttribution> slot;
    return slot;
}

} // namespace

QString rawValue(CoarseConversionValue value)
{
    switch (value) {
    case CoarseConversionValue::low:
        return QStringLiteral("low");
    case CoarseConversionValue::medium:
        return QStringLiteral("medium");
    case CoarseConversionValue::high:
        return QStringLiteral("high");
    }
    return {};
}

std::shared_ptr<AdNetworkAttribution> AdNetworkAttribution::shared()
{
    QMutexLocker lock(&sharedMutex);
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_shared<RecordingAdNetworkAttribution>();
    return slot;
}

void AdNetworkAttribution::setShared(std::shared_ptr<AdNetworkAttribution> attribution)
{
    QMutexLocker lock(&sharedMutex);
    sharedSlot() = std::move(attribution);
}

QCoro::Task<std::optional<QString>> RecordingAdNetworkAttribution::updatePostbackConversionValue(PostbackUpdate update)
{
    qInfo().nospace().noquote() << "Ad-network conversion value recorded: fine=" << update.fineValue
                                << " coarse=" << rawValue(update.coarseValue) << " lockWindow=" << update.lockWindow;
    QMutexLocker lock(&m_mutex);
    m_updates.append(update);
    co_return m_error;
}

QList<PostbackUpdate> RecordingAdNetworkAttribution::updates() const
{
    QMutexLocker lock(&m_mutex);
    return m_updates;
}

void RecordingAdNetworkAttribution::failWith(std::optional<QString> error)
{
    QMutexLocker lock(&m_mutex);
    m_error = std::move(error);
}
