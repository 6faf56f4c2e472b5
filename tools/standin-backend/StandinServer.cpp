#include "StandinServer.h"

#include "FormRules.h"

#include <QFile>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace
{

const std::string htmlPage = "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>"
                             "<body><h1>502 Bad Gateway</h1></body></html>";
// app_config holds a JSON document encoded as a string, so a reader parses it twice.
const std::string remoteConfig = R"({"app_config":"{\"numberOfImages\":1,\"timeout\":60,\"showWaterMark\":true}"})";

// Far above any upload of the application (a few photos, downscaled and base64-encoded): larger
// bodies are refused unread instead of being held in memory.
constexpr size_t bodyLimit = 64 * 1024 * 1024;
// What the request list keeps of each body: whole for every upload the tests look at.
constexpr size_t recordedBodyLimit = 16 * 1024 * 1024;

// The whole body; nothing when it is over the limit (announced, or while a chunked one is read)
// or ends early.
std::optional<std::string> readBody(const httplib::ContentReader& reader)
{
    std::string body;
    const bool whole = reader([&body](const char* data, size_t length) {
        // Bodies with no announced length are stopped here. For example, 60 MiB already read plus
        // an 8 MiB chunk gives 68 MiB, which is over the limit, so the reader is aborted and whole
        // is false.
        if (body.size() + length > bodyLimit)
            return false;
        body.append(data, length);
        return true;
    });
    if (!whole)
        return std::nullopt;
    return body;
}

std::string jsonText(const nlohmann::json& json)
{
    // Invalid UTF-8 in recorded bodies or headers is replaced rather than throwing during dump.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Points every picture of the catalogue at this server: a relative one (the packaged
// catalogue's) as it stands, an absolute one with its original path under /images.
void rewriteImages(nlohmann::json& node, const std::string& base)
{
    if (node.is_array()) {
        for (auto& element : node)
            rewriteImages(element, base);
        return;
    }
    if (!node.is_object())
        return;
    for (auto& [key, value] : node.items()) {
        if (key == "image" && value.is_string()) {
            const QUrl original(QString::fromStdString(value.get<std::string>()));
            const std::string path = original.path().toStdString();
            value = original.isRelative() ? base + "/" + path : base + "/images" + path;
        } else {
            rewriteImages(value, base);
        }
    }
}

} // namespace

StandinServer::StandinServer(Options options)
    : m_options(std::move(options))
{
    installRoutes();
}

int StandinServer::bind()
{
    QFile file(m_options.catalogueFile);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Cannot read the catalogue %s\n", qPrintable(m_options.catalogueFile));
        return -1;
    }
    // Parses without exceptions; a document that is not JSON gives a discarded value.
    m_catalogue = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    if (m_catalogue.is_discarded()) {
        std::fprintf(stderr, "The catalogue %s is not JSON\n", qPrintable(m_options.catalogueFile));
        return -1;
    }
    // With port 0, bind_to_any_port returns the chosen port or a negative number. Otherwise m_port
    // takes the requested port before bind_to_port reports whether binding worked.
    const bool bound = m_options.port == 0 ? (m_port = m_server.bind_to_any_port("127.0.0.1")) > 0
                                           : m_server.bind_to_port("127.0.0.1", m_port = m_options.port);
    if (!bound)
        return -1;
    // Runs after binding because baseUrl needs the real port.
    rewriteImages(m_catalogue, baseUrl());
    return m_port;
}

bool StandinServer::run()
{
    // Blocks while it serves.
    return m_server.listen_after_bind();
}

std::string StandinServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void StandinServer::installRoutes()
{
    // A body that announces a length over the limit is refused (413) and skipped unread.
    m_server.set_payload_max_length(bodyLimit);
    // Records without a body. Like the generation routes, this route consumes a one-shot mode.
    m_server.Get("/v3/styles", [this](const httplib::Request& request, httplib::Response& response) {
        record(request);
        const auto mode = takeMode();
        waitDelay();
        reply(response, catalogueAnswer(mode));
    });
    // Bodies are read whole here and parsed by our own form parser: the library's own one
    // refuses form bodies over 8 KiB.
    for (const auto& rule : generationRules()) {
        // Every rule path shares this handler; generationAnswer looks up the rule again by
        // request.path.
        post(rule.path, [this](const httplib::Request& request, const std::string& body, httplib::Response& response) {
            record(request, body);
            const auto mode = takeMode();
            waitDelay();
            reply(response, generationAnswer(request, body, mode));
        });
    }
    // A malformed form and a form without a token both get 400. This route ignores mode and delay.
    post("/push", [this](const httplib::Request& request, const std::string& body, httplib::Response& response) {
        record(request, body);
        const auto form = parsedForm(body);
        const bool hasToken = form && form->count("token") > 0;
        reply(response, { hasToken ? 200 : 400, hasToken ? "{}" : R"({"error":"Missing field: token"})" });
    });
    post("/analytics", [this](const httplib::Request& request, const std::string& body, httplib::Response& response) {
        record(request, body);
        reply(response, analyticsAnswer(body));
    });
    // This route and the routes below it are not recorded, and they ignore mode and delay.
    m_server.Get("/remote-config", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(remoteConfig, "application/json");
    });
    // The picture is keyed on the whole request path, so one address always returns the same
    // bytes. The content type uses the same extension test as placeholderPicture.
    m_server.Get(R"(/images/.+)", [](const httplib::Request& request, httplib::Response& response) {
        const auto picture = placeholderPicture(QString::fromStdString(request.path));
        const bool jpeg = request.path.ends_with(".jpg") || request.path.ends_with(".jpeg");
        response.set_content(picture.toStdString(), jpeg ? "image/jpeg" : "image/png");
    });
    // The ids come from storeResult. Entries are never removed, not even by a reset.
    m_server.Get(R"(/results/(\d+)\.png)", [this](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(m_mutex);
        const auto it = m_results.find(request.matches[1]);
        if (it == m_results.end()) {
            response.status = 404;
            return;
        }
        response.set_content(it->second.toStdString(), "image/png");
    });
    post("/control", [this](const httplib::Request&, const std::string& body, httplib::Response& response) {
        handleControl(body, response);
    });
    m_server.Get("/requests", [this](const httplib::Request&, httplib::Response& response) {
        const std::lock_guard lock(m_mutex);
        response.set_content(jsonText(m_requests), "application/json");
    });
    m_server.Delete("/requests", [this](const httplib::Request&, httplib::Response& response) {
        const std::lock_guard lock(m_mutex);
        m_requests = nlohmann::json::array();
        response.set_content("[]", "application/json");
    });
}

// The handler takes a content reader, so the library hands over the raw body instead of parsing
// it.
void StandinServer::post(const std::string& path, BodyHandler handler)
{
    m_server.Post(path,
        [handler = std::move(handler)](
            const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
            const auto body = readBody(reader);
            // A body that ended early has no one left to read the answer.
            if (!body) {
                // The same 413 is sent for a body that grew past the limit and for one that ended
                // early.
                response.status = 413;
                response.set_header("Connection", "close");
                response.set_content(R"({"error":"The body is too large"})", "application/json");
                return;
            }
            handler(request, *body, response);
        });
}

// Header names become object keys, so a header sent twice keeps only its last value. A 20 MiB body
// keeps its first 16 MiB, with body_size 20971520.
void StandinServer::record(const httplib::Request& request, const std::string& body)
{
    nlohmann::json entry = { { "method", request.method }, { "path", request.path } };
    entry["headers"] = nlohmann::json::object();
    for (const auto& [name, value] : request.headers)
        entry["headers"][name] = value;
    entry["body"] = body.substr(0, recordedBodyLimit);
    if (body.size() > recordedBodyLimit) {
        entry["body_truncated"] = true;
        entry["body_size"] = body.size();
    }
    const std::lock_guard lock(m_mutex);
    m_requests.push_back(std::move(entry));
}

// One-shot modes are used in the order they were queued, one per catalogue or generation request.
// So {"mode":"drop","once":true} applies to whichever of those requests comes next.
AnswerMode StandinServer::takeMode()
{
    const std::lock_guard lock(m_mutex);
    if (m_onceModes.empty())
        return m_options.mode;
    const auto mode = m_onceModes.front();
    m_onceModes.pop_front();
    return mode;
}

// The delay is read under the lock but the sleep happens outside it, so /control and the other
// handlers are not blocked while a request waits.
void StandinServer::waitDelay() const
{
    int delay = 0;
    {
        const std::lock_guard lock(m_mutex);
        delay = m_options.delayMilliseconds;
    }
    if (delay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
}

void StandinServer::reply(httplib::Response& response, const Answer& answer) const
{
    response.status = answer.status;
    // Only a redirect answer carries a location.
    if (!answer.location.empty())
        response.set_header("Location", answer.location);
    if (!answer.dropConnection) {
        response.set_content(answer.body, answer.contentType);
        return;
    }
    // Announces a body and closes the connection before sending any of it.
    response.set_content_provider(1024, answer.contentType, [](size_t, size_t, httplib::DataSink&) { return false; });
}

// Only null, html, drop and empty change the catalogue. Every other mode, including error and
// redirect, serves the full catalogue.
StandinServer::Answer StandinServer::catalogueAnswer(AnswerMode mode) const
{
    switch (mode) {
    case AnswerMode::null:
        return { 200, "null" };
    case AnswerMode::html:
        return { 502, htmlPage, "text/html" };
    case AnswerMode::drop:
        return { 200, {}, "application/json", true };
    case AnswerMode::emptyObject:
        return { 200, "{}" };
    default:
        return { 200, jsonText(m_catalogue) };
    }
}

StandinServer::Answer StandinServer::generationAnswer(
    const httplib::Request& request, const std::string& body, AnswerMode mode)
{
    // The match is exact, so "application/x-www-form-urlencoded; charset=UTF-8" gets 415.
    if (request.get_header_value("Content-Type") != "application/x-www-form-urlencoded")
        return { 415, R"({"error":"The body must be form-encoded"})" };
    // The rule is always found, because routes exist only for rule paths. The mode was already
    // taken before these checks, so a refused request still uses up a one-shot mode.
    const auto rule = std::find_if(generationRules().cbegin(), generationRules().cend(),
        [&request](const FormRule& candidate) { return candidate.path == request.path; });
    const auto form = parsedForm(body);
    if (!form)
        return { 400, R"({"error":"The form body is malformed"})" };
    QString message;
    const auto upload = checkedUpload(*rule, *form, message);
    if (!upload)
        return { 400, jsonText({ { "error", message.toStdString() } }) };
    return resultAnswer(mode, *upload);
}

StandinServer::Answer StandinServer::resultAnswer(AnswerMode mode, const QByteArray& uploadedImage)
{
    // The picture is built for every mode, even for modes that never send it.
    const auto picture = resultPicture(uploadedImage, m_options.resultWidth, m_options.uncompressedResults);
    const auto base64 = picture.toBase64().toStdString();
    switch (mode) {
    case AnswerMode::base64:
        return { 200, jsonText({ { "base64", base64 } }) };
    case AnswerMode::url:
        // Each url answer stores a new copy and gets a new address.
        return { 200, jsonText({ { "url", storeResult(picture) } }) };
    case AnswerMode::error:
        return { 200, jsonText({ { "error", refusalText }, { "base64", base64 } }) };
    case AnswerMode::html:
        return { 502, htmlPage, "text/html" };
    case AnswerMode::status500Url:
        return { 500, jsonText({ { "url", storeResult(picture) } }) };
    case AnswerMode::status500:
        return { 500, "Internal Server Error", "text/plain" };
    case AnswerMode::emptyObject:
        return { 200, "{}" };
    case AnswerMode::invalidBase64:
        return { 200, R"({"base64":"not*base64!"})" };
    case AnswerMode::notImage:
        return { 200, jsonText({ { "base64", QByteArray("plain text, no picture").toBase64().toStdString() } }) };
    case AnswerMode::fileUrl:
        return { 200, R"({"url":"file:///etc/hostname"})" };
    case AnswerMode::null:
        return { 200, "null" };
    case AnswerMode::drop:
        return { 200, {}, "application/json", true };
    case AnswerMode::redirect:
        // The fields are, in order: status, body, content type, drop flag and location.
        return { 302, {}, "text/plain", false, redirectTarget };
    }
    // Reached only when mode holds a value outside the enumerators.
    return { 500, "{}" };
}

// A product-analytics batch is a JSON object with the key and a list of events.
StandinServer::Answer StandinServer::analyticsAnswer(const std::string& body)
{
    // Counts the events array without looking at its elements. For example,
    // {"api_key":"k","events":[{},{}]} answers events_ingested 2.
    const auto batch = nlohmann::json::parse(body, nullptr, false);
    const bool valid = batch.is_object() && batch.contains("api_key") && batch.at("api_key").is_string()
        && batch.contains("events") && batch.at("events").is_array();
    if (!valid)
        return { 400, R"({"code":400,"error":"Expected an api_key and a list of events"})" };
    return { 200, jsonText({ { "code", 200 }, { "events_ingested", batch.at("events").size() } }) };
}

// Ids start at 1 and grow by one per stored picture, so the first address ends in
// "/results/1.png".
std::string StandinServer::storeResult(QByteArray picture)
{
    const std::lock_guard lock(m_mutex);
    const auto id = std::to_string(m_nextResult++);
    m_results.emplace(id, std::move(picture));
    return baseUrl() + "/results/" + id + ".png";
}

// The mode is applied first, then the delay, then the reset. So {"mode":"error","reset":true} ends
// in base64. An unknown mode returns before the delay is touched. A delay that is not a JSON
// integer is ignored. A reset clears the request log but not the stored results. The answer shows
// the standing mode, not any queued one-shot modes.
void StandinServer::handleControl(const std::string& body, httplib::Response& response)
{
    const auto command = nlohmann::json::parse(body, nullptr, false);
    if (!command.is_object()) {
        response.status = 400;
        response.set_content(R"({"error":"expected a JSON object"})", "application/json");
        return;
    }
    const std::lock_guard lock(m_mutex);
    if (const auto it = command.find("mode"); it != command.end()) {
        const auto mode
            = it->is_string() ? answerModeNamed(QString::fromStdString(it->get<std::string>())) : std::nullopt;
        if (!mode) {
            response.status = 400;
            response.set_content(R"({"error":"unknown mode"})", "application/json");
            return;
        }
        if (command.value("once", false))
            m_onceModes.push_back(*mode);
        else
            m_options.mode = *mode;
    }
    if (const auto it = command.find("delay_ms"); it != command.end() && it->is_number_integer())
        m_options.delayMilliseconds = it->get<int>();
    if (command.value("reset", false)) {
        m_options.mode = AnswerMode::base64;
        m_options.delayMilliseconds = 0;
        m_onceModes.clear();
        m_requests = nlohmann::json::array();
    }
    response.set_content(
        jsonText({ { "mode", nameOf(m_options.mode).toStdString() }, { "delay_ms", m_options.delayMilliseconds } }),
        "application/json");
}
