/*
 * Implements the settings store over a UserDefaults object. Values are written as byte objects
 * under a string key and read back only when the stored object is a QByteArray, so anything else
 * counts as absent. The shared instance lives in a slot that can be replaced or filled by an
 * installed default. Construction also creates the documents folder and its "output" subfolder as
 * private folders, and deleteImage removes a result file when the data folder gives its path.
 */
#include "services/Storage.h"

#include "models/SharedSlot.h"
#include "platform/ConsoleOutput.h"
#include "platform/PrivateFiles.h"

#include <QFile>

namespace
{

SharedSlot<Storage>& sharedSlot()
{
    static SharedSlot<Storage> slot;
    return slot;
}

} // namespace

// These strings are the keys in the user defaults, so changing one leaves values stored under the
// old key unread; an unlisted value gives an empty key.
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

Storage::Storage(std::shared_ptr<UserDefaults> userDefaults, DataFolder dataFolder)
    : m_userDefaults(std::move(userDefaults))
    , m_dataFolder(std::move(dataFolder))
{
    createOutputFolder();
}

std::shared_ptr<Storage> Storage::shared()
{
    return sharedSlot().get();
}

void Storage::setShared(std::shared_ptr<Storage> instance)
{
    sharedSlot().set(std::move(instance));
}

void Storage::installDefault(std::function<std::shared_ptr<Storage>()> makeDefault)
{
    sharedSlot().installDefault(std::move(makeDefault));
}

bool Storage::skanAttributionDisabled() const
{
    return m_userDefaults->boolValue(QStringLiteral("skan_attribution_disabled"));
}

void Storage::createOutputFolder()
{
    const auto documents = m_dataFolder.documents();
    // With no documents folder nothing is created and nothing is reported.
    if (documents.isEmpty())
        return;
    // The documents folder itself first: one of an earlier version is narrowed too.
    for (const QString& folder : { documents, documents + QStringLiteral("/output") }) {
        if (!makePrivateFolder(folder)) {
            printLine(QStringLiteral("Could not create the folder ") + folder);
            return;
        }
    }
}

void Storage::deleteImage(const QString& named)
{
    if (const auto path = m_dataFolder.resultFilePath(named))
        QFile::remove(*path);
}

void Storage::storeData(const std::optional<QByteArray>& bytes, const QString& key, bool synchronize)
{
    // Absent bytes mean encoding failed; the previously stored value is then left as it was.
    if (!bytes)
        return;
    m_userDefaults->setObject(*bytes, key);
    if (synchronize)
        m_userDefaults->synchronize();
}

std::optional<QByteArray> Storage::storedData(const QString& key) const
{
    const auto object = m_userDefaults->object(key);
    // A missing key, or a key holding any other type, reads as absent instead of being converted.
    if (object.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return object.toByteArray();
}
