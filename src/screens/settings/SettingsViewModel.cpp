#include "SettingsViewModel.h"

#include "models/Links.h"
#include "platform/Application.h"
#include "services/KeychainStorage.h"

#include <QGuiApplication>

SettingsViewModel::SettingsViewModel(QObject* parent)
    : QObject(parent)
{
    const auto presented = KeychainStorage::shared().storedValue<bool>(ratePresentedKey);
    m_showRateBanner = !presented.value_or(false);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            emit objectWillChange();
    });
}

SettingsViewModel::~SettingsViewModel() = default;

QVariantMap SettingsViewModel::rowTitles()
{
    QVariantMap titles;
    for (SettingItem item : allSettingItems)
        titles.insert(rawValue(item), title(item));
    return titles;
}

void SettingsViewModel::setRouter(std::unique_ptr<SettingsRouter> router)
{
    m_router = std::move(router);
}

void SettingsViewModel::performSettingAction(SettingItem item)
{
    switch (item) {
    case SettingItem::history:
        if (m_router)
            m_router->showHistory();
        break;
    case SettingItem::contact:
        if (m_router)
            m_router->composeSupportMail();
        break;
    case SettingItem::rate:
        openReviewPage();
        break;
    case SettingItem::share:
        shareApp();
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
    if (const auto item = settingItemFromRawValue(rawValue))
        performSettingAction(*item);
}

void SettingsViewModel::rateBannerTapped()
{
    KeychainStorage::shared().storeValue(true, ratePresentedKey);
    openReviewPage();
    if (!m_showRateBanner)
        return;
    m_showRateBanner = false;
    emit showRateBannerChanged();
}

void SettingsViewModel::campaignBannerTapped()
{
    Application::shared().open(campaignURL());
}
