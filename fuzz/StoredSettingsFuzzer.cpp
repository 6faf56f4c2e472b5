// Feeds arbitrary bytes as stored settings: the settings file itself, and a stored value read
// as each type the application keeps; what decodes must encode back to the same value.
#include "FuzzSupport.h"

#include "platform/UserDefaults.h"
#include "services/StoredValueCoding.h"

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

    static const QString settingsFile = scratchFile(QStringLiteral("settings.ini"));
    writeFile(settingsFile, bytes);
    const SettingsUserDefaults settings(settingsFile);
    for (const char* key : { "homeContent", "pushToken", "rateRequestCount", "isOnboardingViewed" }) {
        const QVariant value = settings.object(QString::fromLatin1(key));
        if (value.typeId() == QMetaType::QByteArray)
            checkRoundTrip<QString>(value.toByteArray());
        (void)settings.boolValue(QString::fromLatin1(key));
    }
    return 0;
}
