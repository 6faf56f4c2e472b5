#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

// Events waiting for upload, kept in one JSON file so that a quit loses none. Bounded in count
// and in bytes: past either limit the oldest events give way, and an event larger than the
// byte limit is refused.
class PersistentEventQueue
{
public:
    static constexpr qsizetype defaultByteLimit = 4 * 1024 * 1024;

    PersistentEventQueue(QString fileName, int limit, qsizetype byteLimit = defaultByteLimit);

    void append(nlohmann::json event);
    std::vector<nlohmann::json> front(int count) const;
    void removeFront(int count);
    // Indices into the front of the queue, as in front().
    void removeAt(std::vector<int> indices);

    int size() const { return int(m_events.size()); }
    bool isEmpty() const { return m_events.empty(); }

private:
    void load();
    void save() const;
    void dropOldestPastLimits();
    void push(nlohmann::json event, qsizetype bytes);

    QString m_fileName;
    int m_limit;
    qsizetype m_byteLimit;
    std::vector<nlohmann::json> m_events;
    std::vector<qsizetype> m_eventBytes; // each event's JSON length, beside m_events
    qsizetype m_bytes = 0;
};
