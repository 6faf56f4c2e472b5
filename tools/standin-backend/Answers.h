#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// How the stand-in answers a request. The switches let tests reach every branch of the
// application's answer handling.
enum class AnswerMode {
    base64, // {"base64": result}
    url, // {"url": address of the result served here}
    error, // {"error": text, "base64": result}: the text must win
    html, // status 502 with an HTML page
    status500Url, // status 500 with a valid {"url": ...}
    status500, // status 500 with a plain-text page, as a failing server sends
    emptyObject, // {}
    invalidBase64, // {"base64": text that is not base64}
    notImage, // {"base64": bytes that are no picture}
    fileUrl, // {"url": "file:///..."}: must never be read
    null, // the JSON null
    drop, // the connection closes in the middle of the answer
    redirect, // status 302 to redirectTarget, which the application must not follow
};

std::optional<AnswerMode> answerModeNamed(const QString& name);
QString nameOf(AnswerMode mode);

// Where AnswerMode::redirect sends a request: plain http off this machine, under a name that
// never resolves.
inline constexpr char redirectTarget[] = "http://elsewhere.invalid/generate";

// The error text of AnswerMode::error.
inline constexpr char refusalText[] = "The stand-in backend refused this photo.";

// A picture for the catalogue, different per path, in the format its extension names.
QByteArray placeholderPicture(const QString& path);

// The generated result for an uploaded photo: its colours inverted, at most maximumWidth pixels
// wide, as PNG; uncompressed, its size is that of its pixels.
QByteArray resultPicture(const QByteArray& uploadedImage, int maximumWidth, bool uncompressed);
