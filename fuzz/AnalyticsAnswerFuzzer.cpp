// Feeds arbitrary bytes as the analytics server's 400 answer: the indices to drop must lie in
// the batch, each once.
#include "FuzzSupport.h"

#include "platform/AnalyticsAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int batchSize = data[0];
    const auto indices = refusedEventIndices(fuzzBytes(data + 1, size - 1), batchSize);
    FUZZ_EXPECT(indices.size() <= size_t(batchSize));
    for (size_t position = 0; position < indices.size(); ++position) {
        FUZZ_EXPECT(indices[position] >= 0 && indices[position] < batchSize);
        FUZZ_EXPECT(position == 0 || indices[position - 1] < indices[position]);
    }
    return 0;
}
