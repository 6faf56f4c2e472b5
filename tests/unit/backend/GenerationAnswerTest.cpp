/*
 * Checks three steps from a generation answer to a picture: decoding GenerationResponse from JSON,
 * the strict base64 decoder, and resultImage's rule for choosing between the server's error, the
 * inline base64 picture and the URL. Outcomes are compared as text, so a failure's user-visible
 * message and a success's pixel size are checked the same way.
 */
#include "services/GenerationAnswer.h"
#include "models/AppError.h"
#include "models/UploadEncoding.h"
#include "support/TaskRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

// A small valid PNG as standard padded base64, so the cases that use it reach the image-decoding
// step.
QString pngBase64()
{
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    return QString::fromLatin1(pngData(image).toBase64());
}

// The user-visible text of the answer's failure, or "image WxH".
QString outcome(GenerationResponse response)
{
    // runTask drives the task to its end here, and a thrown error becomes its localized text.
    try {
        const QImage image = runTask(resultImage(std::move(response)));
        return QStringLiteral("image %1x%2").arg(image.width()).arg(image.height());
    } catch (const std::exception& error) {
        return localizedDescription(error);
    }
}

const QString general = QStringLiteral("Something went wrong. Try again later.");

} // namespace

TEST(GenerationResponse, MissingOrNullIsAbsentOtherTypesFail)
{
    const auto decode = [](const char* text) { return nlohmann::json::parse(text).get<GenerationResponse>(); };
    // Missing and null fields both decode as absent, and unknown keys such as extra are ignored; a
    // wrong field type, or a root that is not an object, throws.
    EXPECT_EQ(decode("{}"), GenerationResponse {});
    EXPECT_EQ(decode(R"({"url":null,"base64":null,"error":null,"extra":1})"), GenerationResponse {});
    EXPECT_EQ(decode(R"({"error":"No","url":"u"})"),
        (GenerationResponse { QStringLiteral("u"), std::nullopt, QStringLiteral("No") }));
    for (const auto* invalid : { R"({"url":5})", R"({"base64":true})", R"({"error":["x"]})", "[]", "null", "\"text\"" })
        EXPECT_ANY_THROW(decode(invalid)) << invalid;

    const GenerationResponse full { QStringLiteral("u"), QStringLiteral("b"), std::nullopt };
    // Encoding leaves absent fields out and writes the keys in sorted order.
    EXPECT_EQ(nlohmann::json(full).dump(), R"({"base64":"b","url":"u"})");
}

TEST(GenerationAnswer, Base64MustBeStrictStandardBase64)
{
    // Only padded text in the standard alphabet is accepted; missing padding, a space, a trailing
    // newline, padding in the middle and extra padding all give nullopt.
    const std::pair<const char*, std::optional<QByteArray>> cases[] = {
        { "QUJD", QByteArray("ABC") }, { "QUI=", QByteArray("AB") }, { "QQ==", QByteArray("A") },
        { "+/+/", QByteArray("\xFB\xFF\xBF") }, { "QUI", std::nullopt }, { "QU JD", std::nullopt },
        { "QUJD\n", std::nullopt }, { "QU=D", std::nullopt }, { "QUJD====", std::nullopt },
        { "-_-_", std::nullopt }, // the URL alphabet is not accepted
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(decodedBase64(text), expected) << text;
}

TEST(GenerationAnswer, RuleWithoutDownloads)
{
    const auto valid = pngBase64();
    // A present error wins over any picture, and an empty error string fails with empty text
    // rather than the general message. A base64 field that is not base64, or that decodes to
    // something other than an image, fails even when a URL is also given. The URL-only cases use a
    // file or ftp scheme, a relative path or a URL with no host, and each gives the general
    // message.
    const std::pair<GenerationResponse, QString> cases[] = {
        { { std::nullopt, valid, std::nullopt }, QStringLiteral("image 7x5") },
        { { QStringLiteral("https://example.invalid/x.png"), valid, QStringLiteral("Too many faces") },
            QStringLiteral("Too many faces") },
        { { std::nullopt, std::nullopt, QString() }, QString() },
        { {}, general },
        { { std::nullopt, QStringLiteral("not*base64!"), std::nullopt }, general },
        { { std::nullopt, QStringLiteral("cGxhaW4gdGV4dA=="), std::nullopt }, general }, // "plain text"
        { { QStringLiteral("https://example.invalid/x.png"), QStringLiteral("bad"), std::nullopt }, general },
        { { QStringLiteral("file:///etc/hostname"), std::nullopt, std::nullopt }, general },
        { { QStringLiteral("ftp://127.0.0.1/x.png"), std::nullopt, std::nullopt }, general },
        { { QStringLiteral("/relative/x.png"), std::nullopt, std::nullopt }, general },
        { { QStringLiteral("http://"), std::nullopt, std::nullopt }, general },
    };
    for (const auto& [response, expected] : cases)
        EXPECT_EQ(outcome(response), expected) << nlohmann::json(response).dump();
}
