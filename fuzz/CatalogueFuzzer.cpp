// Feeds arbitrary bytes to the catalogue decoder, as they come from the backend or from the
// settings; what decodes must survive its stored form unchanged.
#include "FuzzSupport.h"

#include "services/CatalogueStore.h"
#include "services/StoredValueCoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto bytes = fuzzBytes(data, size);
    const auto content = decodedCatalogue(bytes);
    if (!content)
        return 0;
    const auto stored = stored_value::encode(*content);
    if (!stored)
        return 0; // a text that is not UTF-8 is never stored
    const auto reread = decodedCatalogue(*stored);
    FUZZ_EXPECT(reread);
    FUZZ_EXPECT(stored_value::encode(*reread) == stored);
    return 0;
}
