// Feeds arbitrary bytes as stored settings: the settings file itself, and a stored value read
// as each type the application keeps; what decodes must encode back to the same value.
#include "FuzzSupport.h"

#include "platform/UserDefaults.h"
#include "services/StoredValueCoding.h"

#include <QDateTime>

namespace
{

template <class T> void checkRoundTrip(const QByteArray& bytes)
{
    const auto value = stored_value::decodeOrAbsent<T>(bytes);
    if (!value)
        return;
    const auto encoded = stored_value::encode(*value);
    if (!encoded)
        return;
    FUZZ_EXPECT(stored_value::decodeOrAbsent<T>(*encoded) == value);
}

// QSettings keeps the files it read and reads one again only when its size or modification time
// changed: each input gets a time of its own, or most would be answered from an earlier one.
void writeSettingsFile(const QString& path, const QByteArray& bytes)
{
    static qint64 inputNumber = 0;
    writeFile(path, bytes);
    QFile file(path);
    const auto time = QDateTime::fromMSecsSinceEpoch(++inputNumber, Qt::UTC);
    FUZZ_EXPECT(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
}

void checkSettingsFile(const QByteArray& bytes)
{
    static const QString path = scratchFile(QStringLiteral("settings.ini"));
    writeSettingsFile(path, bytes);
    const SettingsUserDefaults settings(path);
    for (const char* key : { "homeContent", "pushToken", "rateRequestCount", "isOnboardingViewed" }) {
        const QVariant value = settings.object(QString::fromLatin1(key));
        if (value.typeId() == QMetaType::QByteArray)
            checkRoundTrip<QString>(value.toByteArray());
        (void)settings.boolValue(QString::fromLatin1(key));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto bytes = fuzzBytes(data, size);
    checkRoundTrip<bool>(bytes);
    checkRoundTrip<int>(bytes);
    checkRoundTrip<QString>(bytes);
    checkRoundTrip<std::optional<QString>>(bytes);
    checkSettingsFile(bytes);
    return 0;
}
