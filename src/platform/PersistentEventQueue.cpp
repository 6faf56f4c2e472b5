#include "platform/PersistentEventQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>

Q_LOGGING_CATEGORY(lcEventQueue, "quendra.analytics.queue")

PersistentEventQueue::PersistentEventQueue(QString fileName, int limit)
    : m_fileName(std::move(fileName))
    , m_limit(std::max(1, limit))
{
    load();
}

void PersistentEventQueue::append(nlohmann::json event)
{
    m_events.push_back(std::move(event));
    if (size() > m_limit) {
        qCWarning(lcEventQueue) << "Queue full; dropping the oldest event";
        m_events.erase(m_events.begin(), m_events.begin() + (size() - m_limit));
    }
    save();
}

std::vector<nlohmann::json> PersistentEventQueue::front(int count) const
{
    const auto end = m_events.begin() + std::clamp(count, 0, size());
    return { m_events.begin(), end };
}

void PersistentEventQueue::removeFront(int count)
{
    m_events.erase(m_events.begin(), m_events.begin() + std::clamp(count, 0, size()));
    save();
}

void PersistentEventQueue::removeAt(std::vector<int> indices)
{
    std::sort(indices.begin(), indices.end(), std::greater<>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (const int index : indices) {
        if (index >= 0 && index < size())
            m_events.erase(m_events.begin() + index);
    }
    save();
}

void PersistentEventQueue::load()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto bytes = file.readAll();
    const auto json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (!json.is_array()) {
        qCWarning(lcEventQueue) << "Ignoring unreadable event queue" << m_fileName;
        return;
    }
    for (const auto& event : json) {
        if (event.is_object())
            m_events.push_back(event);
    }
    if (size() > m_limit)
        m_events.erase(m_events.begin(), m_events.begin() + (size() - m_limit));
}

void PersistentEventQueue::save() const
{
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    QSaveFile file(m_fileName);
    const auto bytes = QByteArray::fromStdString(nlohmann::json(m_events).dump());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        qCWarning(lcEventQueue) << "Could not write the event queue" << m_fileName;
}
