// Feeds arbitrary bytes as an XML document to the XML preset reader.
#include "filters/XMPParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XMPParser delegate;
    XmlEventParser parser(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    parser.setDelegate(&delegate);
    parser.parse();
    return 0;
}
