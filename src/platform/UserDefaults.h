#pragma once

#include <QMutex>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The application's key-value preferences, kept across launches.
class UserDefaults
{
public:
    virtual ~UserDefaults() = default;

    // The object stored under the key; an invalid QVariant when there is none.
    virtual QVariant object(const QString& key) const = 0;
    virtual void setObject(const QVariant& value, const QString& key) = 0;
    // Writes pending changes to disk at once.
    virtual void synchronize() = 0;

    // A plain Boolean; false when the key is missing or holds a data object.
    bool boolValue(const QString& key) const;

    // The application-wide defaults.
    static std::shared_ptr<UserDefaults> standard();
    static void setStandard(std::shared_ptr<UserDefaults> defaults);
    // How the shared instance is made; start-up installs it.
    static void installDefault(std::function<std::shared_ptr<UserDefaults>()> makeDefault);
};

// The standard defaults: the QSettings file of the organisation and application.
class SettingsUserDefaults final : public UserDefaults
{
public:
    SettingsUserDefaults();
    // A settings file of its own, in INI format.
    explicit SettingsUserDefaults(const QString& filePath);

    QVariant object(const QString& key) const override;
    void setObject(const QVariant& value, const QString& key) override;
    void synchronize() override;

private:
    mutable QMutex m_mutex; // QSettings is reentrant only; callers come from several threads
    std::unique_ptr<QSettings> m_settings;
};
