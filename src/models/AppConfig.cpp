/*
 * Builds the application configuration as one JSON object and hands out a shared copy created on
 * first use. fromEnvironment reads the bundled defaults and merges the file named by
 * QUENDRA_CONFIG over them. Three environment variables then replace single endpoint keys. Any
 * source that cannot be read, or is not an object, contributes an empty object, so loading never
 * fails; it only loses keys. endpoint() returns a string key's URL only when isAllowedEndpoint
 * accepts it.
 */
#include "models/AppConfig.h"

#include "models/JsonFields.h"
#include "models/ModelsLogging.h"
#include "models/SharedSlot.h"

#include <QFile>
#include <QHostAddress>
#include <QtGlobal>

namespace
{

// Settings nest a level or two; a deeper file is refused before it is copied.
constexpr int maximumConfigurationDepth = 16;

// Any input that is not an object within the depth limit becomes an empty object, with a warning
// naming `origin`, so callers can always merge the result.
nlohmann::json parseObject(const QByteArray& bytes, const char* origin)
{
    auto parsed = parseShallowJson(bytes, maximumConfigurationDepth);
    if (!parsed.is_object()) {
        qCWarning(lcConfig, "Ignoring configuration %s: not a JSON object of at most %d levels", origin,
            maximumConfigurationDepth);
        return nlohmann::json::object();
    }
    return parsed;
}

nlohmann::json readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcConfig).noquote() << "Cannot read configuration file" << path;
        return nlohmann::json::object();
    }
    return parseObject(file.readAll(), qPrintable(path));
}

struct EnvironmentOverride {
    const char* variable;
    const char* key;
};

constexpr EnvironmentOverride environmentOverrides[] = {
    { "QUENDRA_BACKEND_URL", "backendBaseURL" },
    { "QUENDRA_REMOTE_CONFIG_URL", "remoteConfigURL" },
    { "QUENDRA_ANALYTICS_URL", "analyticsURL" },
};

SharedSlot<const AppConfig>& sharedSlot()
{
    // Built from the environment on first use; setShared replaces it afterwards.
    static SharedSlot<const AppConfig> slot(
        [] { return std::make_shared<const AppConfig>(AppConfig::fromEnvironment()); });
    return slot;
}

} // namespace

// A non-object, such as an array or null, is replaced by an empty object, so find() and update()
// always work on an object.
AppConfig::AppConfig(nlohmann::json values)
    : m_values(values.is_object() ? std::move(values) : nlohmann::json::object())
{
}

AppConfig AppConfig::fromEnvironment()
{
    auto values = readFile(QStringLiteral(":/config/defaults.json"));
    // update() replaces top-level keys, so a nested object in the override file replaces the
    // default one whole rather than being merged into it.
    if (const auto overridePath = qEnvironmentVariable("QUENDRA_CONFIG"); !overridePath.isEmpty())
        values.update(readFile(overridePath));
    for (const auto& entry : environmentOverrides) {
        // An empty variable counts as unset and keeps the value from the files.
        if (const auto value = qEnvironmentVariable(entry.variable); !value.isEmpty())
            values[entry.key] = value.toStdString();
    }
    return AppConfig(std::move(values));
}

std::shared_ptr<const AppConfig> AppConfig::shared()
{
    return sharedSlot().get();
}

void AppConfig::setShared(AppConfig config)
{
    sharedSlot().set(std::make_shared<const AppConfig>(std::move(config)));
}

QString AppConfig::string(const std::string& key) const
{
    const auto it = m_values.find(key);
    // A missing key and a value of another type, such as a number, both give an empty QString.
    if (it == m_values.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

std::optional<QUrl> AppConfig::endpoint(const std::string& key) const
{
    const QUrl url(string(key), QUrl::StrictMode);
    if (!isAllowedEndpoint(url)) {
        // A missing key stays silent; only a value that was present but refused is logged.
        if (!url.isEmpty())
            qCWarning(lcConfig, "Refusing endpoint %s for %s: https required", qPrintable(url.toString()), key.c_str());
        return std::nullopt;
    }
    return url;
}

bool isAllowedEndpoint(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    if (url.host() == QLatin1String("localhost"))
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}
