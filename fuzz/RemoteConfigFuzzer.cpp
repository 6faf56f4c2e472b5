// Feeds arbitrary bytes as the remote configuration: the in-app defaults file, the activated
// file of an earlier launch, and the "app_config" value decoded from it.
#include "FuzzSupport.h"

#include "platform/ConsoleOutput.h"
#include "platform/HttpRemoteConfig.h"
#include "services/RemoteService.h"

// Drops the console lines that an undecodable configuration prints.
class QuietConsole final : public ConsoleSink
{
public:
    void writeLine(const QString&) override { }
};

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ensureApplication();
    silenceApplicationLogging();
    static QuietConsole quiet;
    setConsoleSink(&quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString activatedFile = scratchFile(QStringLiteral("activated.json"));
    writeFile(activatedFile, fuzzBytes(data, size));
    auto config = std::make_shared<HttpRemoteConfig>(std::nullopt, activatedFile);
    config->setDefaults(activatedFile);
    FUZZ_EXPECT(
        config->activatedValue(QStringLiteral("app_config")) == config->defaultValue(QStringLiteral("app_config")));
    const RemoteService service(config);
    if (const auto appConfig = service.remoteAppConfig())
        FUZZ_EXPECT(nlohmann::json(*appConfig).get<RemoteConfig>() == *appConfig);
    return 0;
}
