#pragma once
// The plainest DEFLATE decoder: canonical Huffman codes decoded one bit at a time, output appended
// byte by byte. It is the oracle the shipped table-driven decoder is compared with.

#include "runtime/io/Inflate.h"

namespace j2me::reference {

bool inflateRaw(std::span<const uint8_t> input, std::vector<uint8_t>& out, OutputBound bound = {});
bool inflateZlib(std::span<const uint8_t> input, std::vector<uint8_t>& out, OutputBound bound = {});

} // namespace j2me::reference
