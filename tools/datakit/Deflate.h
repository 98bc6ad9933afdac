#pragma once
// DEFLATE (RFC 1951) compression for the ZIP and PNG writers: LZ77 matching over a 32 KiB window
// with one step of lazy evaluation, then per block the smallest of a stored, a fixed-code and a
// dynamic-code block (or the one a test asks for). The output depends only on the input and the
// options, never on the machine.

#include "tools/datakit/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace datakit {

enum class BlockChoice { Smallest, Stored, Fixed, Dynamic };

struct DeflateOptions {
    BlockChoice blocks = BlockChoice::Smallest;
    bool findMatches = true;          // false writes literals only
    std::size_t blockSymbols = 16384; // literals and matches per block before a new block starts
};

Bytes deflateRaw(std::span<const uint8_t> input, DeflateOptions options = {});

// A zlib stream (RFC 1950): two header bytes, the DEFLATE data and the Adler-32 of the input.
Bytes zlibCompress(std::span<const uint8_t> input, DeflateOptions options = {});

// Code lengths of a prefix code for the frequencies, none longer than `limit`. Every code made has
// at least two symbols and is complete (the Kraft sum is exactly one), so any decoder accepts it;
// symbols with frequency 0 get length 0 unless one is needed to complete the code.
std::vector<uint8_t> prefixCodeLengths(std::vector<uint32_t> frequencies, int limit);

} // namespace datakit
