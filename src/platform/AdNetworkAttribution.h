#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

enum class CoarseConversionValue { low, medium, high };

QString rawValue(CoarseConversionValue value);

struct PostbackUpdate {
    int fineValue = 0;
    CoarseConversionValue coarseValue = CoarseConversionValue::low;
    bool lockWindow = false;

    bool operator==(const PostbackUpdate& other) const = default;
};

// The ad network's install attribution.
class AdNetworkAttribution
{
public:
    virtual ~AdNetworkAttribution() = default;

    // The error's description on failure.
    virtual QCoro::Task<std::optional<QString>> updatePostbackConversionValue(PostbackUpdate update) = 0;

    static std::shared_ptr<AdNetworkAttribution> shared();
    static void setShared(std::shared_ptr<AdNetworkAttribution> attribution);
    // How the shared instance is made; start-up installs it.
    static void installDefault(std::function<std::shared_ptr<AdNetworkAttribution>()> makeDefault);
};

// No ad network on the desktop: each update is logged and reported as done.
class DesktopAdNetworkAttribution final : public AdNetworkAttribution
{
public:
    QCoro::Task<std::optional<QString>> updatePostbackConversionValue(PostbackUpdate update) override;
};
