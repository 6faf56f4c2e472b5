// Feeds arbitrary bytes as a generation answer: its JSON, the base64 image in it, the image
// decoder with its size limit, and the rule for the URL of an image to download.
#include "FuzzSupport.h"

#include "models/AppConfig.h"
#include "models/GenerationResponse.h"
#include "models/ImageHelpers.h"
#include "services/GenerationAnswer.h"

#include <QHostAddress>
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
    const QImage image = decodedImage(*bytes);
    FUZZ_EXPECT(qint64(image.width()) * image.height() <= maximumDecodedPixels);
}

void checkUrl(const QString& text)
{
    const auto url = downloadableImageUrl(text);
    if (!url)
        return;
    FUZZ_EXPECT(isAllowedEndpoint(*url));
    FUZZ_EXPECT(url->scheme() == QLatin1String("https") || QHostAddress(url->host()).isLoopback()
        || url->host() == QLatin1String("localhost"));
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
