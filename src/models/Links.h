#pragma once

#include <QUrl>

#include <optional>

class AppConfig;

// Application-wide links. Hosts, store identifiers and the provider token are settings; the
// paths and query keys are fixed.
struct LinkSet {
    QUrl baseURL;
    std::optional<QUrl> appStoreURL;
    QUrl termsURL;
    QUrl privacyURL;
    QUrl campaignURL;
};

// Builds the links from configuration values. A refused or missing host gives an empty URL
// (logged by AppConfig), so requests fail instead of going to an unexpected place.
LinkSet linksFrom(const AppConfig& config);

// The links of the shared configuration, created once on first use.
const QUrl& baseURL();
const std::optional<QUrl>& appStoreURL();
const QUrl& termsURL();
const QUrl& privacyURL();
const QUrl& campaignURL();
