/*
 * Builds backend requests as a variant of per-endpoint structs. Each request's path, HTTP method,
 * URL and form fields come from visiting that variant. Every endpoint except Home is a POST with
 * form fields; Home is a GET with none. detached returns a copy whose style payload no longer
 * shares the caller's instance.
 */
#include "services/AppAPI.h"

#include "models/Links.h"

namespace
{

// Gathers the lambdas' call operators into one visitor, so std::visit picks the overload by
// alternative type.
template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// clang 14 (the fuzz build) has no aggregate deduction yet.
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

FormFields aiToolFields(const AppAPI::AiTool& request)
{
    // The tool is sent by its id, and count goes out as number_of_gens.
    FormFields fields {
        { "tool", request.tool.id.toUtf8() },
        { "image", request.image },
        { "number_of_gens", request.count },
    };
    // A missing prompt means the field is left out entirely, not sent empty.
    if (request.prompt)
        fields["prompt"] = request.prompt->toUtf8();
    return fields;
}

FormFields aiclothesFields(const AppAPI::Aiclothes& request)
{
    FormFields fields { { "number_of_gens", request.count } };
    // An empty list carries no photo; the backend then refuses the request.
    if (!request.images.isEmpty()) {
        // With a single image, that image is sent as both the personal photo and the clothes
        // photo.
        fields["personal_image"] = request.images.first();
        fields["clothes_image"] = request.images.last();
    }
    return fields;
}

} // namespace

AppAPI AppAPI::generate(std::shared_ptr<const GeneratorPayload> payload)
{
    return AppAPI(Generate { std::move(payload) });
}

AppAPI AppAPI::aiTool(AITool tool, QByteArray image, std::optional<QString> prompt, int count)
{
    return AppAPI(AiTool { std::move(tool), std::move(image), std::move(prompt), count });
}

AppAPI AppAPI::aiCreate(QByteArrayList images, QString prompt, int count)
{
    return AppAPI(AiCreate { std::move(images), std::move(prompt), count });
}

AppAPI AppAPI::aiclothes(QByteArrayList images, int count)
{
    return AppAPI(Aiclothes { std::move(images), count });
}

AppAPI AppAPI::sendPushToken(QString token)
{
    return AppAPI(SendPushToken { std::move(token) });
}

AppAPI AppAPI::home()
{
    return AppAPI(Home {});
}

QString AppAPI::path() const
{
    return std::visit(Overloaded {
                          [](const Generate&) { return QStringLiteral("/3dbox/v2/generate"); },
                          [](const AiTool&) { return QStringLiteral("/aitool"); },
                          [](const AiCreate&) { return QStringLiteral("/aicreate"); },
                          [](const Aiclothes&) { return QStringLiteral("/aiclothes"); },
                          [](const SendPushToken&) { return QStringLiteral("/push"); },
                          [](const Home&) { return QStringLiteral("/v3/styles"); },
                      },
        m_endpoint);
}

QByteArray AppAPI::method() const
{
    return std::holds_alternative<Home>(m_endpoint) ? QByteArrayLiteral("GET") : QByteArrayLiteral("POST");
}

QUrl AppAPI::url() const
{
    // A trailing slash on the base path is dropped before the endpoint path is appended. For the
    // ai tool, a base path of /api/ gives /api/aitool, and an empty base path gives /aitool.
    QUrl url = baseURL();
    QString basePath = url.path();
    if (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path());
    return url;
}

std::optional<FormFields> AppAPI::fields() const
{
    return std::visit(
        Overloaded {
            [](const Generate& request) -> std::optional<FormFields> {
                // A Generate with no payload sends an empty form rather than no body.
                return request.payload ? request.payload->parameters() : FormFields {};
            },
            [](const AiTool& request) -> std::optional<FormFields> { return aiToolFields(request); },
            [](const AiCreate& request) -> std::optional<FormFields> {
                return FormFields {
                    { "images", request.images },
                    { "prompt", request.prompt.toUtf8() },
                    { "number_of_gens", request.count },
                };
            },
            [](const Aiclothes& request) -> std::optional<FormFields> { return aiclothesFields(request); },
            [](const SendPushToken& request) -> std::optional<FormFields> {
                return FormFields { { "token", request.token.toUtf8() } };
            },
            [](const Home&) -> std::optional<FormFields> { return std::nullopt; },
        },
        m_endpoint);
}

AppAPI AppAPI::detached() const
{
    // Only a Generate with a payload gets a deep copy; every other request is returned as a plain
    // copy of itself.
    if (const auto* request = std::get_if<Generate>(&m_endpoint); request && request->payload)
        return generate(std::make_shared<const GeneratorPayload>(*request->payload));
    return *this;
}
