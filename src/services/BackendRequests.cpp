/*
 * Turns encoded requests into network replies on one shared access manager and prints a console
 * line for each answer. encodedRequest builds the URL, method and form body from an AppAPI. send
 * adds the headers and timeout, awaits the body up to a byte limit, and prints either the failure
 * or the answer. Long bodies are printed cut to about 1 KiB at a UTF-8 boundary, followed by their
 * full length.
 */
#include "services/BackendRequests.h"

#include "models/SharedSlot.h"
#include "platform/ConsoleOutput.h"
#include "platform/GuardedNetworkAccess.h"
#include "services/FormEncoding.h"
#include "services/NetworkError.h"
#include "services/NetworkTransfer.h"

#include <QCoreApplication>
#include <QNetworkRequest>
#include <QStringDecoder>

namespace
{

// Longest part of an answer body written on its console line.
constexpr qsizetype printedBodyBytes = 1024;

// A text written as a quoted literal with its special characters escaped.
QString quoted(const QString& text)
{
    // Reserves room for the text plus both quotes; escapes may still grow the string.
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
    // A single invalid byte sequence makes the whole body print as nil, not just the bad part.
    if (decoder.hasError())
        return QStringLiteral("nil");
    return QStringLiteral("Optional(") + quoted(text) + QLatin1Char(')');
}

// The first bytes of a long body, cut before a UTF-8 sequence that would not fit.
QByteArray printedPrefix(const QByteArray& body)
{
    // Steps back over continuation bytes, those of the form 10xxxxxx, starting at index 1024, and
    // stops at 1020 at the latest. If a 3-byte character occupies 1022 to 1024, end moves to 1023
    // and then 1022, so the prefix keeps 1022 bytes. Callers pass only bodies longer than 1024
    // bytes, so at(1024) exists.
    qsizetype end = printedBodyBytes;
    while (end > printedBodyBytes - 4 && (static_cast<unsigned char>(body.at(end)) & 0xC0) == 0x80)
        --end;
    return body.left(end);
}

QString appVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    // An unset application version is sent as 1.0.
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

QNetworkRequest networkRequest(const EncodedRequest& encoded)
{
    QNetworkRequest request(encoded.url);
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setRawHeader("App-Version", appVersion().toUtf8());
    // Asking for identity keeps the server from compressing, so no decompression runs on the UI
    // thread.
    if (!encoded.acceptsCompressedAnswer)
        request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(std::chrono::milliseconds(requestTimeout).count());
    return request;
}

} // namespace

EncodedRequest encodedRequest(const AppAPI& endpoint)
{
    const auto fields = endpoint.fields();
    // A GET yields no body, which later selects get() over sendCustomRequest.
    return { endpoint.url(), endpoint.method(), fields ? std::optional(formEncodedBody(*fields)) : std::nullopt };
}

std::shared_ptr<QNetworkAccessManager> BackendRequests::session()
{
    // Its replies must end before the application object does.
    static SharedSlot<QNetworkAccessManager> slot(
        [] {
            auto created = std::make_shared<GuardedNetworkAccess>();
            created->setTransferTimeout(std::chrono::milliseconds(requestTimeout).count());
            return created;
        },
        SlotLifetime::application);
    return slot.get();
}

QCoro::Task<QByteArray> BackendRequests::send(EncodedRequest request, qint64 maxBytes)
{
    const auto networkRequest = ::networkRequest(request);
    // Requests with a body go out with their own method; a request without one always goes out as
    // GET.
    QNetworkReply* reply = request.body ? session()->sendCustomRequest(networkRequest, request.method, *request.body)
                                        : session()->get(networkRequest);
    QByteArray answer;
    try {
        // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
        auto answering = answerBody(reply, maxBytes);
        answer = co_await answering;
    } catch (const NetworkError& error) {
        printExecutionError(error.description());
        throw;
    }
    printLine(QStringLiteral("Request ") + request.url.toString() + QStringLiteral(" done: ") + describedBody(answer));
    co_return answer;
}

void BackendRequests::printExecutionError(const QString& description)
{
    printLine(QStringLiteral("Request execution error: ") + description);
}

QString BackendRequests::describedBody(const QByteArray& body)
{
    // A body of exactly 1024 bytes still prints whole; only longer bodies are cut.
    if (body.size() <= printedBodyBytes)
        return optionalText(body);
    return optionalText(printedPrefix(body)) + QStringLiteral("… (%1 bytes)").arg(body.size());
}
