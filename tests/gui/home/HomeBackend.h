#pragma once

#include "support/HttplibServer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <mutex>
#include <utility>

// An in-process backend for the home tests: serves a catalogue the test sets and records the
// tool requests, answering them with a fixed generation answer.
class HomeBackend
{
public:
    HomeBackend();
    ~HomeBackend();

    void setCatalogue(nlohmann::json catalogue);
    void setToolAnswer(nlohmann::json answer);
    // The form fields of every tool request so far.
    QList<QList<std::pair<QByteArray, QByteArray>>> toolRequests() const;
    QString url() const { return m_server.url(QString()); }

private:
    HttplibServer m_server;
    mutable std::mutex m_mutex;
    std::string m_catalogue;
    std::string m_toolAnswer;
    QList<QList<std::pair<QByteArray, QByteArray>>> m_toolRequests;
};

// A catalogue of the given sections (JSON objects) and slider entries; no tools.
nlohmann::json catalogue(
    nlohmann::json sections, nlohmann::json slider, nlohmann::json tools = nlohmann::json::array());
nlohmann::json style(const char* id, nlohmann::json flow = nullptr);
nlohmann::json section(const char* id, nlohmann::json styles);
nlohmann::json slide(const char* sectionId, const char* styleId);
