/*
 * Checks linksFrom, which turns AppConfig settings into the app's links, and the free functions
 * that give the same links from the shared configuration. settings() is a complete, valid set that
 * each test edits. A refused or missing setting leaves its link empty, or nullopt for the store
 * link.
 */
#include "models/Links.h"
#include "models/AppConfig.h"

#include <gtest/gtest.h>

namespace
{

nlohmann::json settings()
{
    return {
        { "backendBaseURL", "https://api.example.org" },
        { "makerWebsiteURL", "https://maker.example.org" },
        { "appStoreWebURL", "https://store.example.org" },
        { "appStoreId", "123456" },
        { "campaignStoreURL", "https://campaign.example.org" },
        { "morvenlyStoreId", "987654" },
        { "providerToken", "555" },
    };
}

} // namespace

TEST(Links, PathsAndQueryFromSettings)
{
    const auto links = linksFrom(AppConfig(settings()));
    EXPECT_EQ(links.baseURL, QUrl(QStringLiteral("https://api.example.org")));
    // The store link is the store web URL with "/en/app/id" and the store id appended.
    EXPECT_EQ(links.appStoreURL, QUrl(QStringLiteral("https://store.example.org/en/app/id123456")));
    // The terms and privacy links add fixed paths under the maker website.
    EXPECT_EQ(links.termsURL.toString(), QStringLiteral("https://maker.example.org/quendra/terms-of-use"));
    EXPECT_EQ(links.privacyURL.toString(), QStringLiteral("https://maker.example.org/quendra/privacy-policy"));
    // The campaign link puts its own store id in the path, the provider token in pt, and the fixed
    // ct and mt values.
    EXPECT_EQ(links.campaignURL.toString(),
        QStringLiteral("https://campaign.example.org/app/apple-store/id987654?pt=555&ct=quendra&mt=8"));
}

TEST(Links, ProviderTokenIsEncodedAsOneQueryValue)
{
    auto values = settings();
    // The '&', '=' and space inside the token are percent-encoded, so they stay inside pt and add
    // no extra query keys.
    values["providerToken"] = "a&ct=x y";
    const auto url = linksFrom(AppConfig(values)).campaignURL;
    EXPECT_EQ(url.query(QUrl::FullyEncoded), QStringLiteral("pt=a%26ct%3Dx%20y&ct=quendra&mt=8"));
}

TEST(Links, RefusedOrMissingSettingsGiveNoLink)
{
    auto values = settings();
    // Each edit breaks one link: a non-loopback http backend is refused, a non-URL site gives
    // empty terms and privacy, a non-numeric id gives no store link, and a missing campaign URL
    // gives an empty campaign link.
    values["backendBaseURL"] = "http://api.example.org";
    values["makerWebsiteURL"] = "not a url";
    values["appStoreId"] = "12ab";
    values.erase("campaignStoreURL");
    const auto links = linksFrom(AppConfig(values));
    EXPECT_TRUE(links.baseURL.isEmpty());
    EXPECT_TRUE(links.termsURL.isEmpty());
    EXPECT_TRUE(links.privacyURL.isEmpty());
    EXPECT_EQ(links.appStoreURL, std::nullopt);
    EXPECT_TRUE(links.campaignURL.isEmpty());

    values = settings();
    // An empty store id is refused just like a non-numeric one.
    values["appStoreId"] = "";
    EXPECT_EQ(linksFrom(AppConfig(values)).appStoreURL, std::nullopt);
}

TEST(Links, SharedLinksUseTheSharedConfigurationWithBackendOverride)
{
    qputenv("QUENDRA_BACKEND_URL", "http://127.0.0.1:4321");
    // setShared replaces the process-wide configuration, and it stays in place after this test.
    AppConfig::setShared(AppConfig::fromEnvironment());
    qunsetenv("QUENDRA_BACKEND_URL");

    const auto expected = linksFrom(*AppConfig::shared());
    EXPECT_EQ(baseURL(), QUrl(QStringLiteral("http://127.0.0.1:4321")));
    EXPECT_EQ(appStoreURL(), expected.appStoreURL);
    EXPECT_TRUE(appStoreURL().has_value());
    EXPECT_EQ(termsURL(), expected.termsURL);
    EXPECT_EQ(privacyURL(), expected.privacyURL);
    EXPECT_EQ(campaignURL(), expected.campaignURL);
    // Every public-facing link is https even while the backend is overridden with loopback http.
    for (const auto& url : { termsURL(), privacyURL(), campaignURL(), *appStoreURL() })
        EXPECT_EQ(url.scheme(), QStringLiteral("https")) << url.toString().toStdString();
}
