/*
 * Keeps three sets of remote configuration values: in-app defaults read from a file, the last
 * fetched document held in memory, and the activated set, which is written to a file and read back
 * when the object is built. fetch() sends a GET under a hard deadline and a size cap, and
 * finishFetch() sorts the reply into success, throttled or failure. Every outcome passes through
 * complete(), which records the status that lastFetchStatus() reports and that the next fetch's
 * interval check reads. Fetched values reach activatedValue() only after activate() copies them
 * over and saves them.
 */
#include "platform/HttpRemoteConfig.h"

#include "models/AppConfig.h"
#include "models/JsonFields.h"
#include "platform/GuardedNetworkAccess.h"
#include "platform/PlatformLogging.h"
#include "platform/PrivateFiles.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace
{

// Largest configuration document fetched, kept or read back.
constexpr qint64 maximumDocumentBytes = 2 * 1024 * 1024;

// Deepest nesting kept: a value's JSON text is written recursively, so a deeper document could
// exhaust the stack. Configuration values nest a few levels at most.
constexpr int maximumDocumentDepth = 64;

// A JSON object whose values are texts; other values keep their JSON text. Absent when the
// bytes are not such an object or nest deeper than maximumDocumentDepth; `problem` then says
// why, as the end of a sentence about the document.
std::optional<QHash<QString, QString>> parseDocument(const QByteArray& bytes, QString& problem)
{
    // A discarded value stands for either failure the depth-limited parser reports; only the
    // not-an-object case below sets `problem` here.
    const auto json = parseShallowJson(bytes, maximumDocumentDepth, &problem);
    if (json.is_discarded())
        return std::nullopt;
    if (!json.is_object()) {
        problem = QStringLiteral("is not a JSON object");
        return std::nullopt;
    }
    QHash<QString, QString> values;
    for (const auto& [key, value] : json.items()) {
        // Strings lose their quotes; any other value keeps its JSON text, so 3 becomes "3", true
        // becomes "true" and {"a":1} becomes {"a":1}.
        const auto text = value.is_string() ? value.get<std::string>() : value.dump();
        values.insert(QString::fromStdString(key), QString::fromStdString(text));
    }
    return values;
}

QByteArray serialize(const QHash<QString, QString>& values)
{
    // Every value is written as a JSON string, so a value first read as the number 3 is kept as
    // "3" and reads back as the same text.
    auto json = nlohmann::json::object();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        json[it.key().toStdString()] = it.value().toStdString();
    return QByteArray::fromStdString(json.dump());
}

QHash<QString, QString> readDocumentFile(const QString& fileName)
{
    QFile file(fileName);
    // A missing or unreadable file gives an empty set and no warning.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The size is checked before anything is read, so an oversized file is never loaded into
    // memory.
    if (file.size() > maximumDocumentBytes) {
        qCWarning(lcRemoteConfig) << "Ignoring" << fileName << ": larger than" << maximumDocumentBytes << "bytes";
        return {};
    }
    QString problem;
    auto values = parseDocument(file.readAll(), problem);
    if (!values)
        qCWarning(lcRemoteConfig).noquote() << "Ignoring" << fileName << ":" << problem;
    return values.value_or(QHash<QString, QString> {});
}

} // namespace

HttpRemoteConfig::HttpRemoteConfig(std::optional<QUrl> endpoint, QString activatedFile, QObject* parent)
    : QObject(parent)
    , m_endpoint(std::move(endpoint))
    , m_activatedFile(std::move(activatedFile))
    , m_network(new GuardedNetworkAccess(this))
{
    // Loaded at construction so that activatedValue() answers from the last kept set before any
    // fetch.
    loadActivated();
}

std::shared_ptr<HttpRemoteConfig> HttpRemoteConfig::makeDefault()
{
    const auto folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return std::make_shared<HttpRemoteConfig>(
        AppConfig::shared()->endpoint("remoteConfigURL"), folder + QStringLiteral("/remote-config/activated.json"));
}

void HttpRemoteConfig::setConfigSettings(const RemoteConfigSettings& settings)
{
    m_settings = settings;
}

void HttpRemoteConfig::setDefaults(const QString& fileName)
{
    // Only a warning: readDocumentFile() then returns an empty set, and defaultValue() answers an
    // empty string for every key.
    if (!QFile::exists(fileName))
        qCWarning(lcRemoteConfig) << "No in-app defaults at" << fileName;
    m_defaults = readDocumentFile(fileName);
}

void HttpRemoteConfig::fetch(FetchCompletion completion)
{
    // Fails at once, so the completion runs before fetch() returns.
    if (!m_endpoint) {
        complete(RemoteConfigFetchStatus::failure, tr("No remote configuration URL is configured."), completion);
        return;
    }
    const auto now = QDateTime::currentDateTimeUtc();
    // After a success inside the minimum interval no request is made and m_fetched stays as it
    // was; after a throttled or failed fetch a request is always sent.
    if (m_lastStatus == RemoteConfigFetchStatus::success && m_lastFetchStart.isValid()
        && m_lastFetchStart.msecsTo(now) < m_settings.minimumFetchInterval.count()) {
        complete(RemoteConfigFetchStatus::success, std::nullopt, completion);
        return;
    }
    // Recorded before the request, so the interval runs from the start of a fetch, not from its
    // answer.
    m_lastFetchStart = now;
    QNetworkRequest request(*m_endpoint);
    auto* reply = m_network->get(request);
    // A hard deadline: a server that trickles bytes must not stretch the limit.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    // Shared flags outlive this call; an abort ends the reply with an error, and these flags tell
    // the finished handler which abort caused it.
    auto timedOut = std::make_shared<bool>(false);
    connect(deadline, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    deadline->start(m_settings.fetchTimeout);
    auto tooLarge = std::make_shared<bool>(false);
    // total is -1 while the length is unknown; checking both aborts early on a declared length
    // over the cap and otherwise once the received bytes pass it.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64 total) {
        if (received > maximumDocumentBytes || total > maximumDocumentBytes) {
            *tooLarge = true;
            reply->abort();
        }
    });
    // finished also comes after an abort; the reply is freed only later because it is still
    // emitting this signal.
    connect(reply, &QNetworkReply::finished, this, [this, reply, timedOut, tooLarge, completion] {
        reply->deleteLater();
        if (*tooLarge)
            return complete(RemoteConfigFetchStatus::failure,
                tr("The remote configuration answer is larger than %1 bytes.").arg(maximumDocumentBytes), completion);
        finishFetch(reply, *timedOut, completion);
    });
}

void HttpRemoteConfig::finishFetch(QNetworkReply* reply, bool timedOut, const FetchCompletion& completion)
{
    using Status = RemoteConfigFetchStatus;
    // Without an HTTP answer, as after an abort, the attribute is absent and toInt() gives 0.
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Checked before the error test, because the deadline's abort also sets an error on the reply.
    if (timedOut)
        return complete(Status::failure, tr("The remote configuration request timed out."), completion);
    // Tested before the error check, because an HTTP error status also sets the reply's error.
    if (httpStatus == 429)
        return complete(Status::throttled, tr("The remote configuration server throttled the request."), completion);
    // Only errors that are not HTTP statuses end here; an HTTP error status falls through to the
    // status checks below.
    if (reply->error() != QNetworkReply::NoError && !isHttpStatusError(reply->error()))
        return complete(Status::failure, refusedRedirect(*reply).value_or(reply->errorString()), completion);
    // A chain of redirects that goes on (a loop) can end without an error on an interim or a
    // redirect status: the server never answered.
    if (httpStatus < 200 || (httpStatus >= 300 && httpStatus < 400))
        return complete(
            Status::failure, tr("The remote configuration request was redirected without an answer."), completion);
    // Any other status, such as 404 or 500, is a failure that names its number.
    if (httpStatus != 200)
        return complete(Status::failure, tr("The remote configuration server answered with status %1.").arg(httpStatus),
            completion);
    // Reading one byte past the cap tells a body over the cap from one exactly at it, without
    // reading the rest.
    const QByteArray body = reply->read(maximumDocumentBytes + 1);
    if (body.size() > maximumDocumentBytes)
        return complete(Status::failure,
            tr("The remote configuration answer is larger than %1 bytes.").arg(maximumDocumentBytes), completion);
    QString problem;
    auto values = parseDocument(body, problem);
    if (!values)
        return complete(Status::failure, tr("The remote configuration answer %1.").arg(problem), completion);
    // Replaced only on success; after a failure the earlier fetched values remain for activate().
    m_fetched = std::move(values);
    complete(Status::success, std::nullopt, completion);
}

void HttpRemoteConfig::complete(
    RemoteConfigFetchStatus status, std::optional<QString> error, const FetchCompletion& completion)
{
    // Set before the callback, so lastFetchStatus() inside the completion already reports this
    // outcome.
    m_lastStatus = status;
    if (completion)
        completion(status, std::move(error));
}

void HttpRemoteConfig::activate()
{
    // Nothing fetched yet, or the same values already active: no file write.
    if (!m_fetched || *m_fetched == m_activated)
        return;
    m_activated = *m_fetched;
    saveActivated();
}

QString HttpRemoteConfig::activatedValue(const QString& key) const
{
    // An absent key gives an empty string; there is no fallback to the defaults here.
    return m_activated.value(key);
}

QString HttpRemoteConfig::defaultValue(const QString& key) const
{
    return m_defaults.value(key);
}

void HttpRemoteConfig::loadActivated()
{
    m_activated = readDocumentFile(m_activatedFile);
}

void HttpRemoteConfig::saveActivated() const
{
    const QByteArray document = serialize(m_activated);
    // The same cap as on reading, so a file written here is never ignored when it is read back.
    if (document.size() > maximumDocumentBytes) {
        qCWarning(lcRemoteConfig) << "Not keeping an activated configuration of" << document.size() << "bytes";
        return;
    }
    // QSaveFile replaces the file only on commit, so a failed write leaves the previous file in
    // place.
    QSaveFile file(m_activatedFile);
    // The in-memory activated set stays as it is even when it could not be kept.
    if (!openPrivateFile(file, QIODevice::WriteOnly) || file.write(document) < 0 || !file.commit())
        qCWarning(lcRemoteConfig) << "Could not keep the activated configuration in" << m_activatedFile;
}
