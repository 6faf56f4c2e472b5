/*
 * Checks the endpoint rule, how AppConfig reads compiled-in defaults and environment overrides,
 * and how it treats a raw JSON object and an override file. QUENDRA_BACKEND_URL and QUENDRA_CONFIG
 * are read when fromEnvironment is called. Each test sets them just before that call and unsets
 * them right after, so other tests see the defaults.
 */
#include "models/AppConfig.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(AppConfig, EndpointsAcceptHttpsAndLoopbackHttpOnly)
{
    const std::pair<const char*, bool> cases[] = {
        { "https://api.example.org", true },
        { "http://127.0.0.1:8080", true },
        { "http://127.5.0.1", true },
        { "http://localhost:1234", true },
        { "http://[::1]:99", true },
        { "http://10.0.0.1", false },
        { "http://api.example.org", false },
        { "ftp://127.0.0.1", false },
        { "file:///etc/passwd", false },
        { "", false },
    };
    for (const auto& [text, allowed] : cases)
        EXPECT_EQ(isAllowedEndpoint(QUrl(QString::fromUtf8(text))), allowed) << text;
}

TEST(AppConfig, DefaultsAreCompiledInAndEnvironmentOverridesTheBackend)
{
    qputenv("QUENDRA_BACKEND_URL", "http://127.0.0.1:4567");
    const auto config = AppConfig::fromEnvironment();
    qunsetenv("QUENDRA_BACKEND_URL");
    // The override came through even though it is plain http, because it is a loopback address.
    EXPECT_EQ(config.endpoint("backendBaseURL"), QUrl(QStringLiteral("http://127.0.0.1:4567")));
    EXPECT_FALSE(config.string("makerWebsiteURL").isEmpty());
    // With the variable gone, the compiled-in backend is present and non-empty; the -> dereference
    // relies on it being present.
    EXPECT_FALSE(AppConfig::fromEnvironment().endpoint("backendBaseURL")->isEmpty());
}

TEST(AppConfig, MissingOrInsecureEndpointIsAbsent)
{
    // "plain" is http to a non-loopback host, so it is refused. A number under a string key gives
    // an empty string, not a converted value.
    const AppConfig config(nlohmann::json { { "plain", "http://example.org" }, { "number", 5 } });
    EXPECT_FALSE(config.endpoint("plain"));
    EXPECT_FALSE(config.endpoint("missing"));
    EXPECT_TRUE(config.string("number").isEmpty());
}

TEST(AppConfig, AnOverrideFileNestedTooDeepIsIgnoredKeyByKeyDefaultsStay)
{
    QTemporaryDir folder;
    const struct {
        const char* name;
        QByteArray text;
        bool used;
    } files[] = {
        { "deep",
            "{\"backendBaseURL\":\"https://deep.example.org\",\"x\":" + QByteArray(100000, '[')
                + QByteArray(100000, ']') + "}",
            false },
        { "shallow", R"({"backendBaseURL":"https://shallow.example.org","x":[[[1]]]})", true },
    };
    for (const auto& file : files) {
        const QString path = folder.filePath(QString::fromLatin1(file.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.text);
        out.close();
        qputenv("QUENDRA_CONFIG", path.toLocal8Bit());
        const auto config = AppConfig::fromEnvironment();
        qunsetenv("QUENDRA_CONFIG");
        // Both files must leave an endpoint present, because the -> dereference needs one; the
        // deep file's host must never show up.
        EXPECT_NE(config.endpoint("backendBaseURL")->host(), QStringLiteral("deep.example.org")) << file.name;
        EXPECT_EQ(config.endpoint("backendBaseURL")->host() == QStringLiteral("shallow.example.org"), file.used)
            << file.name;
    }
}
