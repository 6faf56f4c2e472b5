#pragma once

#include "OnboardingPageListModel.h"
#include "OnboardingRouter.h"
#include "models/RemoteConfig.h"
#include "models/StyleOptions.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class AnalyticsService;
class Haptics;
class Storage;
class StoreReview;

// The five onboarding pages, the screen views they log and the one review request of the
// rating mode (`numberOfImages` 5). Finishing stores "isOnboardingViewed" and asks the
// application to replace the root.
class OnboardingViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application delegate")
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageIndexChanged)
    Q_PROPERTY(OnboardingPageListModel* pages READ pageList CONSTANT)
    Q_PROPERTY(bool isRatingMode READ isRatingMode CONSTANT)

public:
    // Replaces the window's root; `animated` slides the new root in.
    using RootSwitch = std::function<void(bool animated)>;

    // What the pages use: the review request, the page views, the tap feedback and the store
    // that remembers onboarding was seen.
    struct Services {
        std::shared_ptr<StoreReview> storeReview;
        std::shared_ptr<AnalyticsService> analytics;
        std::shared_ptr<Haptics> haptics;
        std::shared_ptr<Storage> storage;
    };

    OnboardingViewModel(const RemoteConfig& config, Services services, QObject* parent = nullptr);
    ~OnboardingViewModel() override;

    static const std::vector<OnboardingPage>& onboardingPages();

    int page() const { return m_page; }
    void setPage(int page);
    const std::vector<OnboardingPage>& pages() const { return onboardingPages(); }
    OnboardingPageListModel* pageList() const { return m_pageList; }
    bool isRatingMode() const { return m_config.isRatingMode(); }

    OnboardingRouter* router() const { return m_router.get(); }
    void setRouter(std::unique_ptr<OnboardingRouter> router);
    void setRootSwitch(RootSwitch rootSwitch);

    void nextPage();
    void pageChanged(int page);
    void logOnboardingPage(int page);
    // The "Continue" tap: the next page, or the end of onboarding on the last one.
    Q_INVOKABLE void continueTapped();
    void finishOnboarding();

signals:
    void pageIndexChanged();

private:
    int m_page = 0;
    RemoteConfig m_config;
    OnboardingPageListModel* m_pageList;
    Services m_services;
    std::unique_ptr<OnboardingRouter> m_router;
    RootSwitch m_rootSwitch;
};
