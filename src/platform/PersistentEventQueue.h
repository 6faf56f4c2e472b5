#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

// Events waiting for upload, kept in one JSON file so that a quit loses none. Bounded: past
// the limit the oldest events give way.
class PersistentEventQueue
{
public:
    PersistentEventQueue(QString fileName, int limit);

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

    QString m_fileName;
    int m_limit;
    std::vector<nlohmann::json> m_events;
};
