/*
 * Keeps a queue of JSON objects mirrored in a file: the constructor loads it, and every append or
 * removal rewrites the whole file. m_events and m_eventBytes run in parallel, one serialized
 * length per event, and m_bytes is their sum, so limits are checked without serializing again.
 * dropOldestPastLimits trims from the front after appends and loads, while front with removeFront
 * or removeAt lets a caller read a batch and drop it once handled.
 */
#include "platform/PersistentEventQueue.h"

#include "platform/PlatformLogging.h"
#include "platform/PrivateFiles.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace
{

qsizetype jsonBytes(const nlohmann::json& event)
{
    // Counting the comma each event takes in the saved array keeps m_bytes near the file size:
    // events of 10 and 20 characters count 32, and the file holding them is 33 bytes.
    return qsizetype(event.dump().size()) + 1; // and its separator
}

} // namespace

PersistentEventQueue::PersistentEventQueue(QString fileName, int limit, qsizetype byteLimit)
    : m_fileName(std::move(fileName))
    , m_limit(std::max(1, limit))
    , m_byteLimit(byteLimit)
{
    load();
}

void PersistentEventQueue::append(nlohmann::json event)
{
    const auto bytes = jsonBytes(event);
    // Refused before pushing, because once pushed dropOldestPastLimits would discard it together
    // with every older event.
    if (bytes > m_byteLimit) {
        qCWarning(lcEventQueue) << "Refusing an event of" << bytes << "bytes: the queue holds at most" << m_byteLimit;
        return;
    }
    push(std::move(event), bytes);
    dropOldestPastLimits();
    save();
}

std::vector<nlohmann::json> PersistentEventQueue::front(int count) const
{
    // count is clamped to 0..size(), so asking for more than is queued returns all of them and a
    // negative count returns none.
    const auto end = m_events.begin() + std::clamp(count, 0, size());
    return { m_events.begin(), end };
}

void PersistentEventQueue::removeFront(int count)
{
    const int removed = std::clamp(count, 0, size());
    for (int index = 0; index < removed; ++index)
        m_bytes -= m_eventBytes[index];
    m_events.erase(m_events.begin(), m_events.begin() + removed);
    m_eventBytes.erase(m_eventBytes.begin(), m_eventBytes.begin() + removed);
    save();
}

void PersistentEventQueue::removeAt(std::vector<int> indices)
{
    // Sorting high to low lets each erase leave the lower indices on the same events; unique then
    // drops duplicates, so {2, 0, 2} removes events 2 and 0 once each.
    std::sort(indices.begin(), indices.end(), std::greater<>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (const int index : indices) {
        if (index >= 0 && index < size()) {
            m_bytes -= m_eventBytes[index];
            m_events.erase(m_events.begin() + index);
            m_eventBytes.erase(m_eventBytes.begin() + index);
        }
    }
    save();
}

void PersistentEventQueue::push(nlohmann::json event, qsizetype bytes)
{
    m_events.push_back(std::move(event));
    m_eventBytes.push_back(bytes);
    m_bytes += bytes;
}

void PersistentEventQueue::dropOldestPastLimits()
{
    std::size_t dropped = 0;
    qsizetype bytes = m_bytes;
    // Walks from the oldest event until both limits hold: with a limit of 3 and 5 events, two are
    // dropped even if the bytes fit.
    while (dropped < m_events.size() && (int(m_events.size() - dropped) > m_limit || bytes > m_byteLimit))
        bytes -= m_eventBytes[dropped++];
    if (dropped == 0)
        return;
    qCWarning(lcEventQueue) << "Queue full; dropping the" << dropped << "oldest events";
    m_events.erase(m_events.begin(), m_events.begin() + qsizetype(dropped));
    m_eventBytes.erase(m_eventBytes.begin(), m_eventBytes.begin() + qsizetype(dropped));
    m_bytes = bytes;
}

void PersistentEventQueue::load()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Never written larger than the limit: a larger file is not ours.
    if (file.size() > m_byteLimit + 2) {
        qCWarning(lcEventQueue) << "Ignoring an event queue of" << file.size() << "bytes in" << m_fileName;
        return;
    }
    const auto bytes = file.readAll();
    // Parsing without exceptions yields a discarded value on malformed input, which then fails the
    // array check below.
    const auto json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (!json.is_array()) {
        qCWarning(lcEventQueue) << "Ignoring unreadable event queue" << m_fileName;
        return;
    }
    for (const auto& event : json) {
        // Entries that are not objects are skipped rather than failing the whole file.
        if (event.is_object())
            push(event, jsonBytes(event));
    }
    dropOldestPastLimits();
}

void PersistentEventQueue::save() const
{
    // Replaced whole or not at all: a full disk must not leave a cut-short or empty queue. A
    // short write counts as a failure, and unbuffered writes report it where it happens.
    QSaveFile file(m_fileName);
    const auto bytes = QByteArray::fromStdString(nlohmann::json(m_events).dump());
    if (!openPrivateFile(file, QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()) {
        // commit after cancelWriting replaces nothing and discards the temporary file, so the
        // previous queue file stays as it was.
        file.cancelWriting();
        file.commit();
        qCWarning(lcEventQueue) << "Could not write the event queue" << m_fileName;
        return;
    }
    if (!file.commit())
        qCWarning(lcEventQueue) << "Could not write the event queue" << m_fileName;
}
