#pragma once

#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

// Service identifiers, keys and endpoints. Defaults are compiled in; the file named by
// QUENDRA_CONFIG overrides them key by key, and three environment variables override the
// endpoints that tests and the stand-in backend replace.
class AppConfig
{
public:
    explicit AppConfig(nlohmann::json values);

    static std::shared_ptr<const AppConfig> shared();
    // Points the shared configuration at other values (tests) or re-reads the environment.
    static void setShared(AppConfig config);
    static AppConfig fromEnvironment();

    QString string(const std::string& key) const;
    // An endpoint that passes isAllowedEndpoint(); absent when missing or refused.
    std::optional<QUrl> endpoint(const std::string& key) const;

    const nlohmann::json& values() const { return m_values; }

private:
    nlohmann::json m_values;
};

// https anywhere; plain http only for loopback hosts.
bool isAllowedEndpoint(const QUrl& url);
