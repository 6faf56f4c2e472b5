#include "services/Storage.h"

#include "services/DocumentsFolder.h"

#include <QFile>

#include <filesystem>
#include <iostream>
#include <system_error>

QString rawValue(StorageKey key)
{
    switch (key) {
    case StorageKey::isOnboardingViewed:
        return QStringLiteral("isOnboardingViewed");
    case StorageKey::isRateRequestedAfterGen:
        return QStringLiteral("isRateRequestedAfterGen");
    case StorageKey::rateRequestCount:
        return QStringLiteral("rateRequestCount");
    case StorageKey::pushToken:
        return QStringLiteral("pushToken");
    case StorageKey::homeContent:
        return QStringLiteral("homeContent");
    case StorageKey::isUserConfirmUploading:
        return QStringLiteral("isUserConfirmUploading");
    }
    return {};
}

Storage::Storage(std::shared_ptr<UserDefaults> userDefaults)
    : m_userDefaults(std::move(userDefaults))
{
    createOutputFolder();
}

Storage& Storage::shared()
{
    static Storage instance(UserDefaults::standard());
    return instance;
}

void Storage::setUserDefaults(std::shared_ptr<UserDefaults> userDefaults)
{
    m_userDefaults = std::move(userDefaults);
}

bool Storage::skanAttributionDisabled() const
{
    return m_userDefaults->boolValue(QStringLiteral("skan_attribution_disabled"));
}

void Storage::createOutputFolder()
{
    const auto documents = documentsFolder();
    if (documents.isEmpty())
        return;
    std::error_code error;
    std::filesystem::create_directories(
        std::filesystem::path((documents + QStringLiteral("/output")).toStdString()), error);
    if (error)
        std::cout << error.message() << std::endl;
}

void Storage::deleteImage(const QString& named)
{
    if (const auto path = resultFilePath(named))
        QFile::remove(*path);
}

void Storage::storeData(const std::optional<QByteArray>& bytes, const QString& key, bool synchronize)
{
    if (!bytes)
        return;
    m_userDefaults->setObject(*bytes, key);
    if (synchronize)
        m_userDefaults->synchronize();
}

std::optional<QByteArray> Storage::storedData(const QString& key) const
{
    const auto object = m_userDefaults->object(key);
    if (object.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return object.toByteArray();
}
