// Archive directory walk and extraction of every entry.
#include "runtime/io/Zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)j2me::extractZipEntries(std::span(data, size));
    return 0;
}
