// The state file reader on arbitrary bytes. The first byte steers: bit 0 writes the checksum of the
// rest again and bit 1 expects the game data the file names, so that the fuzzer reaches the
// frames behind both checks; bit 2 reads the picture only, as a slot list does. A state that
// reads whole writes a file that reads to the same state.
#include "runtime/state/StateFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t selector = data[0];
    std::vector<uint8_t> bytes(data + 1, data + size);
    if ((selector & 1) != 0 && bytes.size() >= j2me::stateChecksumSize) {
        const std::size_t covered = bytes.size() - j2me::stateChecksumSize;
        const j2me::Sha256Digest checksum = j2me::sha256(std::span(bytes).first(covered));
        std::copy(checksum.begin(), checksum.end(), bytes.begin() + covered);
    }
    j2me::Sha256Digest gameData{};
    if ((selector & 2) != 0 && bytes.size() >= 12 + gameData.size()) {
        std::copy_n(bytes.begin() + 12, gameData.size(), gameData.begin());
    }
    const auto reading = (selector & 4) != 0 ? j2me::PayloadReading::Skipped : j2me::PayloadReading::Whole;
    const j2me::sys::Result<j2me::StateFile> read = j2me::decodeStateFile(bytes, gameData, reading);
    if (!read || reading == j2me::PayloadReading::Skipped) {
        return 0;
    }
    const j2me::sys::Result<std::vector<uint8_t>> written = j2me::encodeStateFile(*read);
    if (!written) {
        std::abort();
    }
    const j2me::sys::Result<j2me::StateFile> again = j2me::decodeStateFile(*written, gameData);
    if (!again || *again != *read) {
        std::abort();
    }
    return 0;
}
