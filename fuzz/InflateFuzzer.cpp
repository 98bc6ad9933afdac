// The shipped DEFLATE decoder against the bit-by-bit reference: same verdict, same bytes. The first
// byte picks raw or zlib framing and the output bound, so both overflow modes are compared too.
#include "runtime/io/Inflate.h"
#include "tests/runtime/io/ReferenceInflate.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool zlib = data[0] & 1;
    const j2me::OutputBound bound{std::size_t{1} << (8 + (data[0] >> 1 & 7)),
                                  data[0] & 16 ? j2me::Overflow::Discard : j2me::Overflow::Fail};
    std::span<const uint8_t> input(data + 1, size - 1);
    const j2me::sys::Result<std::vector<uint8_t>> fast =
        zlib ? j2me::inflateZlib(input, bound) : j2me::inflateRaw(input, bound);
    std::vector<uint8_t> slow;
    bool slowOk = zlib ? j2me::reference::inflateZlib(input, slow, bound)
                       : j2me::reference::inflateRaw(input, slow, bound);
    if (fast.ok() != slowOk || (fast && *fast != slow)) {
        std::abort();
    }
    return 0;
}
