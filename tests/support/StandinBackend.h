#pragma once

#include "support/FormBody.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <utility>

class QProcess;

// The stand-in backend process of this test run, on a free loopback port. The application's
// backend base URL points at it for the whole run.
class StandinBackend
{
public:
    StandinBackend();
    ~StandinBackend();
    static StandinBackend& shared();

    int port() const { return m_port; }
    qint64 pid() const;
    QString url(const QString& path) const;

    // Answers the next request (once) or every request with the named mode.
    void answerNextWith(const char* mode);
    void answerAllWith(const char* mode);
    void delayAnswers(int milliseconds);
    // Back to base64 answers, no delay, no recorded requests.
    void reset();
    nlohmann::json requests() const;
    nlohmann::json lastRequest() const;

    void start();
    void stop();

private:
    void control(const nlohmann::json& command) const;

    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

QByteArray bodyOf(const nlohmann::json& request);

// A small picture as base64 PNG.
QByteArray pngBase64(int width, int height, QColor color = Qt::darkCyan);
QImage filledImage(int width, int height, QColor color = Qt::darkCyan);
