#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Indices into the batch of the events that the server refused in a 400 answer, each once and
// in ascending order; indices outside the batch, or that are no integers, are left out.
std::vector<int> refusedEventIndices(const QByteArray& answer, int batchSize);

// The device id kept in its file: absent when the bytes are not one plain identifier
// (letters, digits, '-', '_', '.'; at most 128 of them, white space around it ignored).
std::optional<QString> storedDeviceId(const QByteArray& bytes);
