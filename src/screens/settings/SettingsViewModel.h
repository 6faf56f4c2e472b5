#pragma once

#include "SettingItem.h"
#include "SettingRowListModel.h"
#include "SettingsRouter.h"
#include "ui/SectionListModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <vector>

class Application;
class KeychainStorage;

// The settings page: the review banner until it has been tapped once (remembered in the
// secure store, so it survives reinstalling; hidden until the store has answered), and the
// action of each row.
class SettingsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application delegate")
    Q_PROPERTY(bool showRateBanner READ showRateBanner NOTIFY showRateBannerChanged)
    // The rows in their three cards; "rate" folds away while the banner shows.
    Q_PROPERTY(SectionListModel* cards READ cards CONSTANT)

public:
    static inline const QString ratePresentedKey = QStringLiteral("ratePresented");

    // `keychain` keeps whether the rate banner was tapped; `application` opens the campaign and
    // finds the screen the share sheet covers; `notice` tells when nothing opens the campaign.
    SettingsViewModel(std::shared_ptr<KeychainStorage> keychain, std::shared_ptr<Application> application,
        std::shared_ptr<UserNotice> notice, QObject* parent = nullptr);
    ~SettingsViewModel() override;

    bool showRateBanner() const { return m_showRateBanner; }
    SectionListModel* cards() const { return m_cardList; }

    SettingsRouter* router() const { return m_router.get(); }
    void setRouter(std::unique_ptr<SettingsRouter> router);

    void performSettingAction(SettingItem item);
    Q_INVOKABLE void performSettingAction(const QString& rawValue);
    Q_INVOKABLE void rateBannerTapped();
    // The other application's banner: its store link, opened without asking first.
    Q_INVOKABLE void campaignBannerTapped();

signals:
    void showRateBannerChanged();
    // The application became active: the page draws itself again.
    void objectWillChange();

private:
    QCoro::Task<> readRatePresented();
    void setShowRateBanner(bool show);

    std::shared_ptr<KeychainStorage> m_keychain;
    std::shared_ptr<Application> m_application;
    std::shared_ptr<UserNotice> m_notice;
    bool m_showRateBanner = false;
    std::vector<SettingRowListModel*> m_cards;
    SectionListModel* m_cardList;
    std::unique_ptr<SettingsRouter> m_router;
};
