#include "platform/StoreReview.h"

Q_LOGGING_CATEGORY(lcStoreReview, "quendra.storereview")

StoreReview::StoreReview()
    : m_recorded(lcStoreReview())
{
}

StoreReview& StoreReview::shared()
{
    static StoreReview instance;
    return instance;
}

void StoreReview::requestReview()
{
    m_recorded.record(QStringLiteral("requestReview"), QStringLiteral("Store review requested"));
}
