/*
 * Reads a server's error answer to find which events of a batch were refused, and checks the
 * device id read from its file. Parsing runs without exceptions, so malformed JSON gives a value
 * that is not an object and no indices.
 */
#include "platform/AnalyticsAnswers.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace
{

constexpr qsizetype maximumDeviceIdLength = 128;

// Skips a list that is not an array and entries that are not integers in [0, batchSize). A
// negative batchSize accepts nothing. For a batch of 3, [0, 2, 5, -1, 1.0] gives 0 and 2.
void collectIndices(const nlohmann::json& list, int batchSize, std::vector<int>& indices)
{
    if (!list.is_array())
        return;
    for (const auto& index : list) {
        // Compared as the JSON number it is, so that a huge index cannot wrap into the batch.
        if (index.is_number_unsigned() && index.get<std::uint64_t>() < std::uint64_t(std::max(batchSize, 0)))
            indices.push_back(int(index.get<std::uint64_t>()));
        else if (index.is_number_integer() && !index.is_number_unsigned() && index.get<std::int64_t>() >= 0
            && index.get<std::int64_t>() < batchSize)
            indices.push_back(int(index.get<std::int64_t>()));
    }
}

bool isIdCharacter(char character)
{
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')
        || (character >= '0' && character <= '9') || character == '-' || character == '_' || character == '.';
}

} // namespace

std::vector<int> refusedEventIndices(const QByteArray& answer, int batchSize)
{
    const auto json = nlohmann::json::parse(answer.constData(), answer.constData() + answer.size(), nullptr, false);
    std::vector<int> indices;
    if (!json.is_object())
        return indices;
    // Both objects map a field name to a list of indices, and the lists of every field are
    // gathered.
    for (const char* key : { "events_with_invalid_fields", "events_with_missing_fields" }) {
        if (const auto it = json.find(key); it != json.end() && it->is_object())
            for (const auto& [field, list] : it->items())
                collectIndices(list, batchSize, indices);
    }
    // silenced_events is a plain list, not keyed by field.
    if (const auto it = json.find("silenced_events"); it != json.end())
        collectIndices(*it, batchSize, indices);
    // Sorting and then unique leaves each index once in ascending order, so [2, 0, 2] becomes [0,
    // 2].
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

std::optional<QString> storedDeviceId(const QByteArray& bytes)
{
    // Surrounding white space is dropped, so " abc-1\n" passes as "abc-1", while "a b" fails on
    // its inner space.
    const QByteArray id = bytes.trimmed();
    if (id.isEmpty() || id.size() > maximumDeviceIdLength || !std::all_of(id.cbegin(), id.cend(), isIdCharacter))
        return std::nullopt;
    // Latin-1 conversion is exact because only ASCII characters pass the check.
    return QString::fromLatin1(id);
}
