/*
 * Drives the settings page: three untitled cards of rows wrapped in a section list, the rate
 * banner, and the action behind each row. The banner starts hidden and shows only after an
 * asynchronous keychain read finds it was never tapped. Each banner change folds the rate row in
 * or out of every card. The history, contact, privacy and terms rows go through the router once
 * one is set. Rating, sharing and the campaign act directly through the store links and the
 * application.
 */
#include "SettingsViewModel.h"

#include "models/Links.h"
#include "platform/Application.h"
#include "platform/DetachedTask.h"
#include "platform/UserNotice.h"
#include "services/KeychainStorage.h"

#include <QGuiApplication>
#include <QPointer>

namespace
{

// The cards have no titles: the rows say what they are.
QList<Section> untitledSections(const std::vector<SettingRowListModel*>& cards)
{
    // Each card becomes one section with an empty key and title.
    QList<Section> sections;
    for (SettingRowListModel* card : cards)
        sections.append({ .key = {}, .title = {}, .items = card });
    return sections;
}

} // namespace

SettingsViewModel::SettingsViewModel(std::shared_ptr<KeychainStorage> keychain,
    std::shared_ptr<Application> application, std::shared_ptr<UserNotice> notice, QObject* parent)
    : QObject(parent)
    , m_keychain(std::move(keychain))
    , m_application(std::move(application))
    , m_notice(std::move(notice))
    , m_cards { new SettingRowListModel({ SettingItem::history }, this),
        new SettingRowListModel({ SettingItem::contact, SettingItem::rate, SettingItem::share }, this),
        new SettingRowListModel({ SettingItem::terms, SettingItem::privacy }, this) }
    , m_cardList(new SectionListModel(untitledSections(m_cards), this))
{
    // Connected before the keychain read starts, so its answer also reaches the rows; the rate row
    // hides while the banner shows.
    connect(this, &SettingsViewModel::showRateBannerChanged, this, [this] {
        for (SettingRowListModel* card : m_cards)
            card->setShown(SettingItem::rate, !m_showRateBanner);
    });
    runDetached(readRatePresented());
    // Re-emitted on each return to the active state so the view redraws.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            emit objectWillChange();
    });
}

SettingsViewModel::~SettingsViewModel() = default;

QCoro::Task<> SettingsViewModel::readRatePresented()
{
    // The coroutine can resume after the view model is gone; the QPointer turns that case into a
    // no-op.
    QPointer<SettingsViewModel> self(this);
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    auto reading = m_keychain->storedValue<bool>(ratePresentedKey);
    const auto presented = co_await reading;
    // A missing value counts as never tapped, so the banner shows. A stored true keeps it hidden.
    if (self)
        self->setShowRateBanner(!presented.value_or(false));
}

void SettingsViewModel::setShowRateBanner(bool show)
{
    // Equal values emit nothing, so the rows are not touched again.
    if (show == m_showRateBanner)
        return;
    m_showRateBanner = show;
    emit showRateBannerChanged();
}

void SettingsViewModel::setRouter(std::unique_ptr<SettingsRouter> router)
{
    m_router = std::move(router);
}

void SettingsViewModel::performSettingAction(SettingItem item)
{
    switch (item) {
    case SettingItem::history:
        // Without a router, these router-backed rows do nothing.
        if (m_router)
            m_router->showHistory();
        break;
    case SettingItem::contact:
        if (m_router)
            m_router->composeSupportMail();
        break;
    case SettingItem::rate:
        // Rate and share need no router, only the store link.
        openReviewPage();
        break;
    case SettingItem::share:
        shareApp(m_application->topViewController());
        break;
    case SettingItem::privacy:
        if (m_router)
            m_router->openPrivacy();
        break;
    case SettingItem::terms:
        if (m_router)
            m_router->openTerms();
        break;
    }
}

void SettingsViewModel::performSettingAction(const QString& rawValue)
{
    // Raw values that name no row are ignored.
    if (const auto item = settingItemFromRawValue(rawValue))
        performSettingAction(*item);
}

void SettingsViewModel::rateBannerTapped()
{
    // Stored first, so the banner stays hidden on later launches as well as now.
    m_keychain->storeValue(true, ratePresentedKey);
    openReviewPage();
    setShowRateBanner(false);
}

void SettingsViewModel::campaignBannerTapped()
{
    // Opened without asking first, as the phone does; a desktop that cannot still says so.
    if (!m_application->open(campaignURL()))
        m_notice->show(noProgramForLinkText);
}
