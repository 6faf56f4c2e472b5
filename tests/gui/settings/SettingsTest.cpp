/*
 * Drives the settings page through its QML view and its view model, checking the rating banner,
 * the three cards of rows, and what each row hands to the recorded URL handler, the share sheet or
 * the navigation stack. Most SettingsPage tests build the page with show(), which creates the
 * model over the shared keychain storage, waits for the store read the model started, wraps the
 * model in a HostingController and pushes it over the root without animation. The banner's state
 * lives in the store under ratePresentedKey, so tests seed or read that key to stand for earlier
 * launches.
 */
#include "ScreenFixture.h"
#include "support/HistoryFolder.h"

#include "models/AppConfig.h"
#include "models/Links.h"
#include "platform/Application.h"
#include "platform/ShareSheet.h"
#include "platform/UserNotice.h"
#include "screens/history/HistoryViewModel.h"
#include "screens/settings/SettingsViewModel.h"
#include "services/KeychainStorage.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "QuendraQmlPlugins.h"
#include "support/SectionRows.h"
#include "support/doubles/InMemoryKeychain.h"

namespace
{

// Resource path of the page's QML, handed to the HostingController that show() builds.
const QUrl settingsView { QStringLiteral("qrc:/qt/qml/Quendra/Screens/Settings/SettingsView.qml") };

QUrl reviewLink()
{
    return QUrl(QStringLiteral("itms-apps:///en/app/id") + AppConfig::shared()->string("appStoreId")
        + QStringLiteral("?action=write-review&mt=8"));
}

// Adds to ScreenFixture the page under test, set by show(), and lookups of the page's items by
// objectName.
class SettingsPage : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Removes any history left by earlier tests, so the grid reached from the History row
        // starts empty, as HistoryPushesTheGridOnTheMainStackAndBackReturns expects.
        HistoryFolder::clear();
    }

    // The page over the root screen, made as start-up makes it.
    SettingsViewModel* show()
    {
        // Built with the same shared services start-up uses; construction starts the model's read
        // of the stored banner answer, which waitForTheStore lets finish before the view binds to
        // showRateBanner.
        auto* model = new SettingsViewModel(KeychainStorage::shared(), Application::shared(), UserNotice::shared());
        waitForTheStore();
        page = new HostingController(settingsView, model, QString());
        // The router presents from the page and is given the configured support address that
        // Contact Us mails to.
        model->setRouter(
            std::make_unique<SettingsRouter>(page, UserNotice::shared(), AppConfig::shared()->string("supportEmail")));
        // Pushed without animation, but the transition is still awaited so later clicks land on a
        // settled layout.
        navigation->pushViewController(page, false);
        EXPECT_TRUE(waitForTransitions()) << "the push never settled";
        return model;
    }

    // The model reads the store off this thread; a later read is answered after it.
    static void waitForTheStore()
    {
        // QCoro::waitFor runs an event loop until this read returns; the value itself is thrown
        // away, only the ordering matters.
        QCoro::waitFor(KeychainStorage::shared()->storedValue<bool>(SettingsViewModel::ratePresentedKey));
    }

    // Whether the banner shows on a launch with the store as it is.
    static bool bannerOnLaunch()
    {
        // A model built only to read its starting banner state, as a fresh launch would; it gets
        // no page and no router.
        const SettingsViewModel model(KeychainStorage::shared(), Application::shared(), UserNotice::shared());
        waitForTheStore();
        return model.showRateBanner();
    }

    // Searches by objectName inside the hosted QML view and returns null when no object has that
    // name.
    QQuickItem* item(const QString& name) const { return find(name, page->hostedView()); }
    // Rows are named row_ plus their key, so row("rate") finds the item named row_rate.
    QQuickItem* row(const char* rawValue) const { return item(QStringLiteral("row_") + QLatin1String(rawValue)); }
    // Scene y of the item's top edge, used to order rows as they are laid out on screen.
    double top(QQuickItem* shown) const { return shown->mapToScene(QPointF(0, 0)).y(); }

    // The rows a user sees, top to bottom.
    QStringList visibleRows() const
    {
        // Pairs of scene y and title; std::sort orders pairs by y first, so titles come out top to
        // bottom and a title only breaks a tie.
        QList<std::pair<double, QString>> found;
        // All six row keys are probed and hidden rows, such as rate while the banner shows, are
        // skipped.
        for (const char* raw : { "history", "contact", "rate", "share", "privacy", "terms" }) {
            if (row(raw)->isVisible())
                found.append({ top(row(raw)), row(raw)->property("text").toString() });
        }
        std::sort(found.begin(), found.end());
        QStringList titles;
        for (const auto& [y, title] : found)
            titles.append(title);
        return titles;
    }

    void settle()
    {
        ASSERT_TRUE(waitForTransitions());
        // Also waits up to three seconds for any presented controller, such as a share sheet, to
        // be dismissed, then flushes deferred deletions so the next step finds no closing screens.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !navigation->presentedViewController(); }, 3000));
        flushDeletions();
    }

    HostingController* page = nullptr;
};

} // namespace

// Full banner flow: before a tap the rate row is hidden and banner, history row and bar title
// carry screen-reader names; a tap stores true, opens the review link once and hides the banner
// with an animation, after which Rate Us appears between Contact Us and Share the App.
TEST_F(SettingsPage, TheReviewBannerShowsUntilTappedThenRateUsTakesItsPlaceForGood)
{
    auto* model = show();
    EXPECT_TRUE(model->showRateBanner());
    EXPECT_TRUE(item(QStringLiteral("rateBanner"))->isVisible());
    EXPECT_EQ(
        visibleRows(), (QStringList { "History", "Contact Us", "Share the App", "Terms of Use", "Privacy Policy" }));
    EXPECT_EQ(
        accessibleName(item(QStringLiteral("rateBanner"))), QStringLiteral("Enjoying Quendra? Leave us a review"));
    EXPECT_EQ(accessibleName(item(QStringLiteral("campaignBanner"))), QStringLiteral("Morvenly - Our new App"));
    EXPECT_EQ(accessibleName(row("history")), QStringLiteral("History"));
    EXPECT_EQ(accessibleName(find(QStringLiteral("title"), item(QStringLiteral("navigationBar")))),
        QStringLiteral("Settings"));

    click(item(QStringLiteral("rateBanner")));
    // Reading the key back through the shared storage shows the tap persisted true, not only
    // changed the model.
    EXPECT_EQ(QCoro::waitFor(KeychainStorage::shared()->storedValue<bool>(SettingsViewModel::ratePresentedKey)), true);
    EXPECT_EQ(urls->opened, QList<QUrl> { reviewLink() });
    EXPECT_FALSE(model->showRateBanner());
    // Checked straight after the click: the slot is still visible while it animates out, so the
    // next waits poll for it to hide and for the rate row to reach full opacity.
    EXPECT_TRUE(item(QStringLiteral("rateBannerSlot"))->isVisible()) << "it leaves with an animation";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item(QStringLiteral("rateBannerSlot"))->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(row("rate")->opacity(), 1.0); }));
    EXPECT_EQ(visibleRows(),
        (QStringList { "History", "Contact Us", "Rate Us", "Share the App", "Terms of Use", "Privacy Policy" }));

    // A later launch reads the stored answer.
    EXPECT_FALSE(bannerOnLaunch());
}

// Each card model is checked by a QAbstractItemModelTester in fatal mode, which aborts the test on
// any breach of the item-model contract, and then its keys are read in order: history alone, then
// contact, rate and share, then terms and privacy.
TEST_F(SettingsPage, RowsComeInThreeCardsAndRateFoldsWhileTheBannerShows)
{
    auto* model = show();
    ASSERT_TRUE(model->showRateBanner());
    const QList<QStringList> expected { { "history" }, { "contact", "rate", "share" }, { "terms", "privacy" } };
    const SectionListModel& cards = *model->cards();
    QAbstractItemModelTester cardsTester(model->cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(cards.rowCount(), expected.size());
    // The testers stay alive to the end of the test, so the ShownRole change caused below is
    // checked against the model contract too.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (int index = 0; index < expected.size(); ++index) {
        SettingRowListModel* card = sectionItems<SettingRowListModel>(cards, index);
        ASSERT_NE(card, nullptr) << index;
        testers.push_back(
            std::make_unique<QAbstractItemModelTester>(card, QAbstractItemModelTester::FailureReportingMode::Fatal));
        QStringList keys;
        for (int row = 0; row < card->rowCount(); ++row)
            keys.append(card->data(card->index(row), SettingRowListModel::KeyRole).toString());
        EXPECT_EQ(keys, expected[index]) << index;
    }
    SettingRowListModel* middle = sectionItems<SettingRowListModel>(cards, 1);
    // Rate is index 1 of the middle card; it stays in the model while the banner shows and only
    // its ShownRole is false, so no rows are removed or shifted.
    const auto rateShown = [&] { return middle->data(middle->index(1), SettingRowListModel::ShownRole).toBool(); };
    EXPECT_FALSE(rateShown());
    EXPECT_TRUE(middle->data(middle->index(0), SettingRowListModel::ShownRole).toBool());
    EXPECT_EQ(middle->data(middle->index(1), SettingRowListModel::TitleRole).toString(), QStringLiteral("Rate Us"));

    // Calling the model directly, with no click, also makes rate shown.
    model->rateBannerTapped();
    EXPECT_TRUE(rateShown());
}

// Only a stored true hides the banner; no value, false, and a quoted string all leave it showing.
TEST_F(SettingsPage, TheBannerShowsWhileTheStoreHoldsNoTrue)
{
    const struct {
        std::optional<QByteArray> stored;
        bool banner;
    } cases[] = { { std::nullopt, true }, { "false", true }, { "true", false }, { "\"yes\"", true } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.stored.value_or("absent").toStdString());
        // Each case gets a fresh keychain, seeded under the current storage's service and the
        // banner key, then installed as the shared storage, so bannerOnLaunch sees only that
        // case's value.
        auto fresh = std::make_shared<InMemoryKeychain>();
        if (entry.stored)
            fresh->write(KeychainStorage::shared()->service(), SettingsViewModel::ratePresentedKey, *entry.stored);
        KeychainStorage::setShared(std::make_shared<KeychainStorage>(fresh));
        EXPECT_EQ(bannerOnLaunch(), entry.banner);
    }
}

// With only https known the review link is asked about but not opened, and the banner is dismissed
// anyway.
TEST_F(SettingsPage, WithoutAStoreProgramTheBannerOpensNothingButStillGoes)
{
    useURLSchemes({ QStringLiteral("https") });
    auto* model = show();
    click(item(QStringLiteral("rateBanner")));
    EXPECT_TRUE(urls->opened.isEmpty());
    EXPECT_TRUE(urls->asked.contains(reviewLink()));
    EXPECT_FALSE(model->showRateBanner());
}

TEST(WriteReviewURL, IsTheStorePagePathUnderTheStoreScheme)
{
    const struct {
        const char* page;
        const char* link;
    } cases[] = {
        { "https://apps.storefront.app/en/app/id6479112358",
            "itms-apps:///en/app/id6479112358?action=write-review&mt=8" },
        { "https://other.example/en/app/id1", "itms-apps:///en/app/id1?action=write-review&mt=8" },
        { "https://apps.storefront.app/en/app/id%201", "itms-apps:///en/app/id%201?action=write-review&mt=8" },
    };
    for (const auto& entry : cases) {
        const auto link = writeReviewURL(QUrl(QString::fromLatin1(entry.page)));
        ASSERT_TRUE(link.has_value()) << entry.page;
        EXPECT_EQ(link->toString(QUrl::FullyEncoded), QString::fromLatin1(entry.link));
        EXPECT_TRUE(link->host().isEmpty());
    }
    EXPECT_EQ(writeReviewURL(std::nullopt), std::nullopt);
}

// The stored true makes show() start with no banner and a visible Rate Us row; tapping it opens
// the review link and leaves the banner state and the hidden slot as they were.
TEST_F(SettingsPage, RateUsOpensTheSameLinkAndChangesNothing)
{
    KeychainStorage::shared()->storeValue(true, SettingsViewModel::ratePresentedKey);
    auto* model = show();
    ASSERT_TRUE(row("rate")->isVisible());
    click(row("rate"));
    EXPECT_EQ(urls->opened, QList<QUrl> { reviewLink() });
    EXPECT_FALSE(model->showRateBanner());
    EXPECT_FALSE(item(QStringLiteral("rateBannerSlot"))->isVisible());
}

// Runs with and without a mailto program on one fixture; each pass pushes a new page and pops it
// at the end.
TEST_F(SettingsPage, ContactUsHandsTheSupportMailToTheMailProgramWhenThereIsOne)
{
    for (const bool mailProgram : { true, false }) {
        SCOPED_TRACE(mailProgram);
        useURLSchemes(mailProgram ? QStringList { QStringLiteral("mailto") } : QStringList {});
        show();
        click(row("contact"));
        // Waits for exactly one opened URL when a mail program exists and none otherwise; the next
        // wait requires any presented controller to be gone, so the page ends uncovered either
        // way.
        ASSERT_TRUE(QTest::qWaitFor([&] { return urls->opened.size() == (mailProgram ? 1 : 0); }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->presentedViewController(); }));
        if (mailProgram) {
            const QUrl mail = urls->opened.front();
            EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
            // The recipient travels as the mailto path and equals the configured support address;
            // the next check keeps this from passing on an empty configuration.
            EXPECT_EQ(mail.path(), AppConfig::shared()->string("supportEmail"));
            EXPECT_FALSE(mail.path().isEmpty());
            EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("subject")), QStringLiteral("Quendra"));
        }
        EXPECT_EQ(page->presentedViewController(), nullptr);
        EXPECT_EQ(navigation->topViewController(), page) << "the page is unchanged";
        // Popping back to the root lets the next pass's show() push over the root again.
        navigation->popViewController(false);
        ASSERT_TRUE(waitForTransitions());
    }
}

// The share row presents a share sheet as the application's top controller; it shares the store
// link as text rather than an image, copy puts appStoreURL on the clipboard, and settle() waits
// for the sheet to close.
TEST_F(SettingsPage, ShareTheAppOffersTheStoreLinkOverTheTopScreen)
{
    show();
    click(row("share"));
    auto* sheet = qobject_cast<ShareSheetController*>(Application::shared()->topViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->sharesImage());
    sheet->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), appStoreURL()->toString());
    settle();
}

TEST_F(SettingsPage, LegalPagesOpenInTheBrowserWhenOneIsThere)
{
    const struct {
        const char* row;
        QUrl link;
        bool browser;
    } cases[] = {
        { "terms", termsURL(), true },
        { "privacy", privacyURL(), true },
        { "terms", termsURL(), false },
        { "privacy", privacyURL(), false },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string(entry.row) + (entry.browser ? " with" : " without") + " a browser");
        useURLSchemes(entry.browser ? QStringList { QStringLiteral("https") } : QStringList {});
        // Cases reuse one page, shown on the first pass only; useURLSchemes installs a new
        // recorder before each click, so urls->opened starts empty for every case.
        if (!page)
            show();
        click(row(entry.row));
        EXPECT_EQ(urls->opened, entry.browser ? QList<QUrl> { entry.link } : QList<QUrl> {});
    }
    // Also pins the path ending of termsURL.
    EXPECT_TRUE(termsURL().path().endsWith(QStringLiteral("/quendra/terms-of-use")));
}

// With no scheme known, the campaign banner still opens: it is clicked at its centre and again 60
// pixels in from its right edge and 30 down, both clicks open campaignURL, and canOpen is never
// asked.
TEST_F(SettingsPage, TheOtherApplicationsBannerOpensItsLinkWithoutAskingFirst)
{
    useURLSchemes({});
    show();
    auto* banner = item(QStringLiteral("campaignBanner"));
    click(banner);
    const QPointF textCorner = banner->mapToScene(QPointF(banner->width() - 60, 30));
    QTest::mouseClick(quickWindow.get(), Qt::LeftButton, {}, textCorner.toPoint());
    EXPECT_EQ(urls->opened, (QList<QUrl> { campaignURL(), campaignURL() }));
    EXPECT_TRUE(urls->asked.isEmpty());
}

// The History row pushes a HostingController whose view model is a HistoryViewModel routed from
// that same controller; its back button pops to the settings page.
TEST_F(SettingsPage, HistoryPushesTheGridOnTheMainStackAndBackReturns)
{
    show();
    click(row("history"));
    ASSERT_TRUE(waitForTransitions());
    auto* history = topScreen();
    ASSERT_NE(history, page);
    auto* model = qobject_cast<HistoryViewModel*>(history->viewModel());
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->router(), nullptr);
    EXPECT_EQ(model->router()->root(), history);
    EXPECT_TRUE(model->isEmpty());
    click(find(QStringLiteral("backButton"), history->hostedView()));
    ASSERT_TRUE(waitForTransitions());
    EXPECT_EQ(navigation->topViewController(), page);
}

// Going inactive then active emits objectWillChange exactly once, and the banner state is
// unchanged by the redraw.
TEST_F(SettingsPage, BecomingActiveRedrawsThePage)
{
    auto* model = show();
    QSignalSpy redraws(model, &SettingsViewModel::objectWillChange);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_EQ(model->showRateBanner(), true);
}
