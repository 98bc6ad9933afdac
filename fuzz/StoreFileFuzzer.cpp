// Record store files from the save folder: loading never fails, and what loads writes back to a
// file that loads to the same store.
#include "runtime/rms/StoreFormat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const j2me::StoreContents store = j2me::decodeStoreFile(std::span(data, size));
    const std::vector<uint8_t> written = j2me::encodeStoreFile(store.nextRecordId, store.records);
    const j2me::StoreContents again = j2me::decodeStoreFile(written);
    if (j2me::encodeStoreFile(again.nextRecordId, again.records) != written) {
        std::abort();
    }
    return 0;
}
