/*
 * Builds the in-process backend for the home tests. One route serves the catalogue JSON the test
 * last set. Another records each tool request's form fields and answers with the stored tool
 * answer. A mutex guards the stored answers and the request log, which both the route handlers and
 * the test-facing methods touch. The constructor finally rebuilds the shared AppConfig from the
 * environment after exporting the server's URL.
 */
#include "HomeBackend.h"

#include "models/AppConfig.h"

HomeBackend::HomeBackend()
{
    // Starts with an empty catalogue and a tool answer carrying an error, so a test that sets
    // nothing sees a failed generation.
    setCatalogue(catalogue(nlohmann::json::array(), nlohmann::json::array()));
    setToolAnswer({ { "error", "Tool failed" } });
    m_server.server().Get("/v3/styles", [this](const httplib::Request&, httplib::Response& response) {
        const std::lock_guard lock(m_mutex);
        response.set_content(m_catalogue, "application/json");
    });
    m_server.server().Post(
        "/aitool", [this](const httplib::Request&, httplib::Response& response, const httplib::ContentReader& reader) {
            QList<std::pair<QByteArray, QByteArray>> fields;
            for (const QByteArray& field : wholeBody(reader).split('&')) {
                const auto separator = field.indexOf('=');
                // Plus signs become spaces before percent-decoding, so a literal plus sent as %2B
                // still decodes to '+'.
                fields.append({ QByteArray::fromPercentEncoding(field.left(separator)),
                    QByteArray::fromPercentEncoding(field.mid(separator + 1).replace('+', ' ')) });
            }
            const std::lock_guard lock(m_mutex);
            m_toolRequests.append(fields);
            response.set_content(m_toolAnswer, "application/json");
        });
    m_server.start();
    // The shared AppConfig is rebuilt only after the URL is exported, so fromEnvironment can read
    // it.
    qputenv("QUENDRA_BACKEND_URL", m_server.url(QString()).toUtf8());
    AppConfig::setShared(AppConfig::fromEnvironment());
}

HomeBackend::~HomeBackend() = default;

void HomeBackend::setCatalogue(nlohmann::json catalogue)
{
    const std::lock_guard lock(m_mutex);
    m_catalogue = catalogue.dump();
}

void HomeBackend::setToolAnswer(nlohmann::json answer)
{
    const std::lock_guard lock(m_mutex);
    m_toolAnswer = answer.dump();
}

QList<QList<std::pair<QByteArray, QByteArray>>> HomeBackend::toolRequests() const
{
    const std::lock_guard lock(m_mutex);
    return m_toolRequests;
}

nlohmann::json catalogue(nlohmann::json sections, nlohmann::json slider, nlohmann::json tools)
{
    return { { "slider", std::move(slider) }, { "styles", std::move(sections) }, { "ai_tools", std::move(tools) } };
}

nlohmann::json style(const char* id, nlohmann::json flow)
{
    // Each style is titled "Style " plus its id. A flow key is added only when one is passed, so a
    // default call has no flow while an empty array gives an empty flow.
    nlohmann::json made { { "id", id }, { "title", std::string("Style ") + id }, { "image", "" } };
    if (!flow.is_null())
        made["flow"] = std::move(flow);
    return made;
}

nlohmann::json section(const char* id, nlohmann::json styles)
{
    return { { "id", id }, { "title", std::string("Section ") + id }, { "description", "About it" },
        { "styles", std::move(styles) } };
}

nlohmann::json slide(const char* sectionId, const char* styleId)
{
    return { { "section_id", sectionId }, { "section_title", "Featured" }, { "style_id", styleId },
        { "style_title", std::string("Slide ") + styleId }, { "image", "" } };
}
