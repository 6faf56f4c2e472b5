#include "services/API.h"

#include "platform/ConsoleOutput.h"
#include "services/FormEncoding.h"
#include "services/NetworkError.h"
#include "services/NetworkTransfer.h"
#include "services/Storage.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QtConcurrent>

#include <QCoroFuture>

#include <mutex>

namespace
{

// A text written as a quoted literal with its special characters escaped.
QString quoted(const QString& text)
{
    QString result = QStringLiteral("\"");
    result.reserve(text.size() + 2);
    for (const QChar character : text) {
        switch (character.unicode()) {
        case '"':
            result += QStringLiteral("\\\"");
            break;
        case '\\':
            result += QStringLiteral("\\\\");
            break;
        case '\n':
            result += QStringLiteral("\\n");
            break;
        case '\r':
            result += QStringLiteral("\\r");
            break;
        case '\t':
            result += QStringLiteral("\\t");
            break;
        case 0:
            result += QStringLiteral("\\0");
            break;
        default:
            if (character.unicode() < 0x20 || character.unicode() == 0x7F)
                result += QStringLiteral("\\u{%1}").arg(character.unicode(), 0, 16);
            else
                result += character;
        }
    }
    return result + QLatin1Char('"');
}

// The body as an optional text: Optional("…"), or nil when it is not valid UTF-8.
QString optionalText(const QByteArray& body)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return QStringLiteral("nil");
    return QStringLiteral("Optional(") + quoted(text) + QLatin1Char(')');
}

QString appVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

QNetworkRequest networkRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setRawHeader("App-Version", appVersion().toUtf8());
    request.setTransferTimeout(std::chrono::milliseconds(requestTimeout).count());
    return request;
}

std::optional<QByteArray> formBody(const AppAPI& endpoint)
{
    auto fields = endpoint.fields();
    if (!fields)
        return std::nullopt;
    return formEncodedBody(*fields);
}

struct Caches {
    std::mutex mutex;
    bool storedCopyRead = false;
    std::optional<HomeContent> homeContent;
    std::vector<StyleSection> sections;
    QString catalogueFile = QStringLiteral(":/default_styles.json");

    // The stored copy of an earlier launch is read on first use. Call with the mutex held.
    std::optional<HomeContent>& cachedHomeContent()
    {
        if (!storedCopyRead) {
            storedCopyRead = true;
            homeContent = Storage::shared().storedValue<HomeContent>(StorageKey::homeContent);
        }
        return homeContent;
    }
};

Caches& caches()
{
    static Caches instance;
    return instance;
}

std::optional<HomeContent> readCatalogueFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    try {
        return nlohmann::json::parse(bytes.cbegin(), bytes.cend()).get<HomeContent>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

QNetworkAccessManager& API::session()
{
    static QNetworkAccessManager* manager = [] {
        auto* created = new QNetworkAccessManager(QCoreApplication::instance());
        created->setTransferTimeout(std::chrono::milliseconds(requestTimeout).count());
        return created;
    }();
    return *manager;
}

QCoro::Task<QByteArray> API::send(AppAPI endpoint)
{
    const QUrl url = endpoint.url();
    const QByteArray method = endpoint.method();
    // Building a body encodes photos, so it runs off the main thread on a private copy.
    auto building = QtConcurrent::run(formBody, endpoint.detached());
    const std::optional<QByteArray> body = co_await building;

    const auto request = networkRequest(url);
    QNetworkReply* reply = body ? session().sendCustomRequest(request, method, *body) : session().get(request);
    QByteArray answer;
    try {
        // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
        auto answering = answerBody(reply);
        answer = co_await answering;
    } catch (const NetworkError& error) {
        printExecutionError(error.description());
        throw;
    }
    printLine(QStringLiteral("Request ") + url.toString() + QStringLiteral(" done: ") + optionalText(answer));
    co_return answer;
}

void API::printExecutionError(const QString& description)
{
    printLine(QStringLiteral("Request execution error: ") + description);
}

QCoro::Task<> API::fetchHomeContent()
{
    loadDefaultStyles();
    std::optional<HomeContent> answer;
    try {
        auto fetching = execute<std::optional<HomeContent>>(AppAPI::home());
        answer = co_await fetching;
    } catch (...) {
        co_return; // already printed; the cached catalogue stays
    }
    if (!answer)
        co_return;
    {
        auto& cache = caches();
        const std::lock_guard lock(cache.mutex);
        cache.storedCopyRead = true;
        cache.homeContent = *answer;
        cache.sections = answer->styles;
    }
    Storage::shared().storeValue(*answer, StorageKey::homeContent);
}

void API::loadDefaultStyles()
{
    auto& cache = caches();
    const std::lock_guard lock(cache.mutex);
    if (cache.cachedHomeContent())
        return;
    cache.homeContent = readCatalogueFile(cache.catalogueFile);
    if (!cache.homeContent)
        printLine(QStringLiteral("Failed to laod default styles config"));
}

std::optional<HomeContent> API::homeContent()
{
    auto& cache = caches();
    const std::lock_guard lock(cache.mutex);
    return cache.cachedHomeContent();
}

std::vector<StyleSection> API::sections()
{
    auto& cache = caches();
    const std::lock_guard lock(cache.mutex);
    return cache.sections;
}

void API::resetCaches(const QString& catalogueFile)
{
    auto& cache = caches();
    const std::lock_guard lock(cache.mutex);
    cache.storedCopyRead = false;
    cache.homeContent.reset();
    cache.sections.clear();
    cache.catalogueFile = catalogueFile;
}
