#pragma once

#include "Answers.h"

#include <QString>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

// A small local backend: the catalogue and its pictures, the four generation requests, the
// push token, a remote-config document, analytics batches, and switches that choose how it
// answers.
class StandinServer
{
public:
    struct Options {
        int port = 0; // 0: any free port
        AnswerMode mode = AnswerMode::base64;
        int delayMilliseconds = 0;
        int resultWidth = 512; // the widest result picture, in pixels
        bool uncompressedResults = false;
        QString catalogueFile = QStringLiteral(":/default_styles.json");
    };

    explicit StandinServer(Options options);

    // Binds to 127.0.0.1 and loads the catalogue; returns the port, or -1.
    int bind();
    // Serves until the process ends.
    bool run();

private:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        bool dropConnection = false;
        std::string location = {};
    };

    using BodyHandler = std::function<void(const httplib::Request&, const std::string& body, httplib::Response&)>;

    void installRoutes();
    // A POST route whose body is read whole, up to a limit; a larger one is refused (413).
    void post(const std::string& path, BodyHandler handler);
    // Keeps the request for GET /requests; a long body only in part, marked as cut.
    void record(const httplib::Request& request, const std::string& body = {});
    AnswerMode takeMode();
    void waitDelay() const;
    void reply(httplib::Response& response, const Answer& answer) const;

    Answer catalogueAnswer(AnswerMode mode) const;
    Answer generationAnswer(const httplib::Request& request, const std::string& body, AnswerMode mode);
    Answer resultAnswer(AnswerMode mode, const QByteArray& uploadedImage);
    static Answer analyticsAnswer(const std::string& body);
    std::string storeResult(QByteArray picture);
    std::string baseUrl() const;

    void handleControl(const std::string& body, httplib::Response& response);

    Options m_options;
    httplib::Server m_server;
    int m_port = -1;
    nlohmann::json m_catalogue;

    mutable std::mutex m_mutex;
    std::deque<AnswerMode> m_onceModes;
    nlohmann::json m_requests = nlohmann::json::array();
    std::map<std::string, QByteArray> m_results;
    int m_nextResult = 1;
};
