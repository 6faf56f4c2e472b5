// Feeds arbitrary bytes as the file named by QUENDRA_CONFIG; every endpoint that comes out
// must obey the endpoint rule.
#include "FuzzSupport.h"

#include "models/AppConfig.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static const QByteArray path = scratchFile(QStringLiteral("config.json")).toLocal8Bit();
    setenv("QUENDRA_CONFIG", path.constData(), 1);
    for (const char* variable : { "QUENDRA_BACKEND_URL", "QUENDRA_REMOTE_CONFIG_URL", "QUENDRA_ANALYTICS_URL" })
        unsetenv(variable);
    silenceApplicationLogging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFile(QString::fromLocal8Bit(qgetenv("QUENDRA_CONFIG")), fuzzBytes(data, size));
    const AppConfig config = AppConfig::fromEnvironment();
    FUZZ_EXPECT(config.values().is_object());
    for (const auto& [key, value] : config.values().items()) {
        (void)config.string(key);
        if (const auto url = config.endpoint(key))
            FUZZ_EXPECT(isAllowedEndpoint(*url));
    }
    return 0;
}
