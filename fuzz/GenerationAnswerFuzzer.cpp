// Feeds arbitrary bytes as a generation answer: its JSON, the base64 image in it, the image
// decoder, and the rule for the URL of an image to download.
#include "FuzzSupport.h"

#include "models/GenerationResponse.h"
#include "services/GenerationAnswer.h"

#include <QImage>

#include <nlohmann/json.hpp>

namespace
{

void checkBase64(const QString& text)
{
    const QByteArray ascii = text.toUtf8();
    const auto bytes = decodedBase64(ascii);
    if (!bytes)
        return;
    const auto padding = ascii.endsWith("==") ? 2 : ascii.endsWith('=') ? 1 : 0;
    FUZZ_EXPECT(bytes->size() == ascii.size() / 4 * 3 - padding);
    (void)QImage::fromData(*bytes);
}

void checkUrl(const QString& text)
{
    const auto url = downloadableImageUrl(text);
    if (!url)
        return;
    const QString scheme = url->scheme().toLower();
    FUZZ_EXPECT(scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    FUZZ_EXPECT(!url->host().isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto bytes = fuzzBytes(data, size);
    // The raw bytes reach the base64 and URL rules too, not only through valid JSON.
    checkBase64(QString::fromUtf8(bytes));
    checkUrl(QString::fromUtf8(bytes));
    const auto json = nlohmann::json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (json.is_discarded())
        return 0;
    GenerationResponse response;
    try {
        response = json.get<GenerationResponse>();
    } catch (const nlohmann::json::exception&) {
        return 0;
    }
    if (response.base64)
        checkBase64(*response.base64);
    if (response.url)
        checkUrl(*response.url);
    FUZZ_EXPECT(nlohmann::json(response).get<GenerationResponse>() == response);
    return 0;
}
