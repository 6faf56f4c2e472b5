/*
 * Checks that each AppAPI endpoint factory gives the expected path, HTTP method and full URL under
 * baseURL(), and that its form fields encode to an exact body. It also checks that the
 * style-generation endpoint reads its shared payload each time its fields are asked for, while
 * detached() keeps the values of that moment.
 */
#include "services/AppAPI.h"
#include "models/Links.h"
#include "services/FormEncoding.h"

#include <gtest/gtest.h>

namespace
{

// An endpoint without fields gives a marker that no expected body equals, so a missing body fails
// the comparison instead of matching an empty one.
QByteArray bodyOf(const AppAPI& endpoint)
{
    const auto fields = endpoint.fields();
    return fields ? formEncodedBody(*fields) : QByteArray("<no body>");
}

AITool tool(const char* id)
{
    // Only the id varies between tools, and the expected bodies carry only that id as the tool
    // field.
    return AITool { QString::fromLatin1(id), QStringLiteral("Title"), QStringLiteral("https://x/y.jpg"), false };
}

} // namespace

TEST(AppAPI, PathsMethodsAndUrls)
{
    const std::tuple<AppAPI, const char*, const char*> cases[] = {
        { AppAPI::generate(std::make_shared<GeneratorPayload>()), "/3dbox/v2/generate", "POST" },
        { AppAPI::aiTool(tool("enhance"), "i", std::nullopt, 0), "/aitool", "POST" },
        { AppAPI::aiCreate({ "a" }, QString(), 0), "/aicreate", "POST" },
        { AppAPI::aiclothes({ "a" }, 0), "/aiclothes", "POST" },
        { AppAPI::sendPushToken(QStringLiteral("t")), "/push", "POST" },
        { AppAPI::home(), "/v3/styles", "GET" },
    };
    for (const auto& [endpoint, path, method] : cases) {
        EXPECT_EQ(endpoint.path(), QLatin1String(path));
        EXPECT_EQ(endpoint.method(), method);
        // The URL must be the base URL's text followed by the path verbatim, with nothing added
        // between them.
        EXPECT_EQ(endpoint.url().toString(), baseURL().toString() + QLatin1String(path));
    }
    EXPECT_FALSE(AppAPI::home().fields());
}

TEST(AppAPI, BodiesAreByteExact)
{
    // The cases show the rules. Keys are sorted, and '+', '=', ':' and spaces are escaped while
    // '/' is kept. The prompt of aiTool appears only when given (here 16:9), while aiCreate sends
    // prompt= even when empty. With three images, aiclothes sends the first as personal_image, the
    // last as clothes_image and leaves the middle one out; a single image is used for both, and
    // with none both are left out.
    const std::pair<AppAPI, const char*> cases[] = {
        { AppAPI::aiTool(tool("enhance"), "im+g/==", std::nullopt, 5),
            "image=im%2Bg/%3D%3D&number_of_gens=5&tool=enhance" },
        { AppAPI::aiTool(tool("expand_image"), "i", QStringLiteral("16:9"), 0),
            "image=i&number_of_gens=0&prompt=16%3A9&tool=expand_image" },
        { AppAPI::aiCreate({ "A+", "B=" }, QStringLiteral("a red cat"), 3),
            "images%5B%5D=A%2B&images%5B%5D=B%3D&number_of_gens=3&prompt=a%20red%20cat" },
        { AppAPI::aiCreate({ "A" }, QString(), 0), "images%5B%5D=A&number_of_gens=0&prompt=" },
        { AppAPI::aiclothes({ "P", "M", "C" }, 2), "clothes_image=C&number_of_gens=2&personal_image=P" },
        { AppAPI::aiclothes({ "X=" }, 0), "clothes_image=X%3D&number_of_gens=0&personal_image=X%3D" },
        { AppAPI::aiclothes({}, 1), "number_of_gens=1" },
        { AppAPI::sendPushToken(QStringLiteral("ab:c d")), "token=ab%3Ac%20d" },
    };
    for (const auto& [endpoint, body] : cases)
        EXPECT_EQ(bodyOf(endpoint), body) << endpoint.path().toStdString();
}

TEST(AppAPI, StyleGenerationBodyReadsThePayloadWhenBuilt)
{
    auto payload = std::make_shared<GeneratorPayload>();
    payload->style.id = QStringLiteral("box");
    payload->card = Card::card1;
    payload->itemColor = ItemColor::white;
    payload->gender = Gender::male;
    payload->title = QStringLiteral("Tom & Jerry \u00FC");
    payload->items = std::vector { AttributeItem::bastekball, AttributeItem::yearn_ball };
    payload->number_of_gens = 0;
    payload->pushToken = QStringLiteral("tok=1");
    const auto endpoint = AppAPI::generate(payload);

    // No pixels, so no "image"; every other field in key order.
    EXPECT_EQ(bodyOf(endpoint),
        "color=%23F6F6F6&gender=male&items=Bastekball%2CYearn%20ball&number_of_gens=0&push_token=tok%3D1"
        "&style=box&title=Tom%20%26%20Jerry%20%C3%BC");

    // Changing the payload after building shows that the endpoint reads it when the body is made,
    // while the detached copy keeps style=box.
    const auto detached = endpoint.detached();
    payload->style.id = QStringLiteral("lego");
    EXPECT_TRUE(bodyOf(endpoint).contains("style=lego"));
    EXPECT_TRUE(bodyOf(detached).contains("style=box"));
}
