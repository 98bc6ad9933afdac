// Archive directory walk and extraction of every entry.
#include "runtime/io/Zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<j2me::ZipFile> files;
    std::string error;
    j2me::extractZipEntries(std::span(data, size), files, error);
    return 0;
}
