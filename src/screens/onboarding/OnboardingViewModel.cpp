/*
 * Runs the onboarding pager. Every page index change goes through pageIndexChanged to pageChanged,
 * which logs the page and, on the second page in rating mode, asks once for a store review.
 * continueTapped advances through the static page list and, past the last page, stores the viewed
 * flag and calls the root switch.
 */
#include "OnboardingViewModel.h"

#include "platform/Haptics.h"
#include "platform/StoreReview.h"
#include "services/AnalyticsService.h"
#include "services/Storage.h"

OnboardingViewModel::OnboardingViewModel(const RemoteConfig& config, Services services, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_pageList(new OnboardingPageListModel(onboardingPages(), this))
    , m_services(std::move(services))
{
    // Every page change reaches pageChanged, the current page at once.
    connect(this, &OnboardingViewModel::pageIndexChanged, this, [this] { pageChanged(m_page); });
    pageChanged(m_page);
    logOnboardingPage(m_page);
}

OnboardingViewModel::~OnboardingViewModel() = default;

const std::vector<OnboardingPage>& OnboardingViewModel::onboardingPages()
{
    // The pages are built on first use and shared by every instance.
    static const std::vector<OnboardingPage> pages {
        { QStringLiteral("Welcome to Quendra!"),
            QStringLiteral("Your Supercharged Avatar Maker and AI Tools\nfor everyday fun and creativity"),
            QStringLiteral("onb.bg.1") },
        { QStringLiteral("Photo to Magic"),
            QStringLiteral("Transform any picture into\nsomething unforgettable with AI"), QStringLiteral("onb.bg.2") },
        { QStringLiteral("Professional AI Tools"),
            QStringLiteral("Enhance image quality, expand edges,\nremove backgrounds and more"),
            QStringLiteral("onb.bg.3") },
        { QStringLiteral("Re-dress on Fly"),
            QStringLiteral("Try new outfits fast, transform your\nlook in few seconds"), QStringLiteral("onb.bg.5") },
        { QStringLiteral("Don't waste Time"),
            QStringLiteral("Customize your look, change hairstyle,\nhair color and makeup instantly"),
            QStringLiteral("onb.bg.6") },
    };
    return pages;
}

void OnboardingViewModel::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit pageIndexChanged();
}

void OnboardingViewModel::setRouter(std::unique_ptr<OnboardingRouter> router)
{
    m_router = std::move(router);
}

void OnboardingViewModel::setRootSwitch(RootSwitch rootSwitch)
{
    m_rootSwitch = std::move(rootSwitch);
}

void OnboardingViewModel::nextPage()
{
    setPage(m_page + 1);
}

void OnboardingViewModel::pageChanged(int page)
{
    // The review is requested only on index 1, only in rating mode, and only once per router.
    // Without a router set, none is asked for.
    if (page == 1 && isRatingMode() && m_router && !m_router->rateRequested) {
        m_services.storeReview->requestReview();
        m_router->rateRequested = true;
    }
    logOnboardingPage(page);
}

void OnboardingViewModel::logOnboardingPage(int page)
{
    // Screen names count from 1: index 0 logs "Onboarding_1".
    m_services.analytics->log(AnalyticsEvent::screen_view,
        { { AnalyticsParam::screen_name, QStringLiteral("Onboarding_") + QString::number(page + 1) } });
}

void OnboardingViewModel::continueTapped()
{
    m_services.haptics->impactOccurred(Haptics::Impact::medium);
    // Example with five pages: index 3 moves to 4, and a tap at index 4 finishes instead.
    if (m_page < static_cast<int>(pages().size()) - 1)
        nextPage();
    else
        finishOnboarding();
}

void OnboardingViewModel::finishOnboarding()
{
    // The flag is stored before the switch, so it is written even though the switch releases this
    // screen.
    m_services.storage->storeValue(true, StorageKey::isOnboardingViewed);
    // The switch releases this screen, so it is the last thing done here.
    if (const RootSwitch rootSwitch = m_rootSwitch)
        rootSwitch(true);
}
