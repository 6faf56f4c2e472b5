// Feeds arbitrary bytes as a push payload: its description for the log and its "img_url",
// which may only name a web resource.
#include "FuzzSupport.h"

#include "services/PushService.h"

#include <QJsonDocument>
#include <QVariantMap>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto document = QJsonDocument::fromJson(fuzzBytes(data, size));
    const QVariantMap userInfo = document.toVariant().toMap();
    (void)describeUserInfo(userInfo);
    if (const auto url = notificationImageUrl(userInfo)) {
        FUZZ_EXPECT(url->scheme() == QLatin1String("http") || url->scheme() == QLatin1String("https"));
        FUZZ_EXPECT(!url->host().isEmpty());
    }
    return 0;
}
