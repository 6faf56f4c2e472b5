/*
 * Builds the application's links from AppConfig values. The free accessors all read one LinkSet,
 * built on the first call to any of them. A missing host gives an empty URL.
 */
#include "models/Links.h"

#include "models/AppConfig.h"

#include <QUrlQuery>

#include <algorithm>

namespace
{

QUrl withPath(const std::optional<QUrl>& host, const QString& path)
{
    if (!host)
        return {};
    QUrl url = *host;
    url.setPath(path);
    return url;
}

bool isStoreIdentifier(const QString& text)
{
    // Digits only, so "12a" or "" is refused.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

std::optional<QUrl> appStoreLink(const AppConfig& config)
{
    const auto identifier = config.string("appStoreId");
    const auto url = withPath(config.endpoint("appStoreWebURL"), QStringLiteral("/en/app/id") + identifier);
    // An identifier that fails the check, or a URL that is not valid, makes the store link absent.
    if (!isStoreIdentifier(identifier) || !url.isValid())
        return std::nullopt;
    return url;
}

QUrl campaignLink(const AppConfig& config)
{
    auto url = withPath(
        config.endpoint("campaignStoreURL"), QStringLiteral("/app/apple-store/id") + config.string("morvenlyStoreId"));
    // Without a host there is no query to add; the empty URL stays empty.
    if (url.isEmpty())
        return url;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("pt"), config.string("providerToken"));
    query.addQueryItem(QStringLiteral("ct"), QStringLiteral("quendra"));
    query.addQueryItem(QStringLiteral("mt"), QStringLiteral("8"));
    url.setQuery(query);
    return url;
}

const LinkSet& sharedLinks()
{
    // Built once, thread-safely, as a function-local static, so AppConfig::shared() must be ready
    // by the first call.
    static const LinkSet links = linksFrom(*AppConfig::shared());
    return links;
}

} // namespace

LinkSet linksFrom(const AppConfig& config)
{
    const auto website = config.endpoint("makerWebsiteURL");
    return {
        .baseURL = config.endpoint("backendBaseURL").value_or(QUrl()),
        .appStoreURL = appStoreLink(config),
        .termsURL = withPath(website, QStringLiteral("/quendra/terms-of-use")),
        .privacyURL = withPath(website, QStringLiteral("/quendra/privacy-policy")),
        .campaignURL = campaignLink(config),
    };
}

const QUrl& baseURL()
{
    return sharedLinks().baseURL;
}

const std::optional<QUrl>& appStoreURL()
{
    return sharedLinks().appStoreURL;
}

const QUrl& termsURL()
{
    return sharedLinks().termsURL;
}

const QUrl& privacyURL()
{
    return sharedLinks().privacyURL;
}

const QUrl& campaignURL()
{
    return sharedLinks().campaignURL;
}
