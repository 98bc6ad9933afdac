#pragma once
// DEFLATE (RFC 1951) decoding for the archive reader and the PNG decoder.

#include "runtime/sys/Result.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace j2me {

// What happens to output past `maxOutput` bytes. A ZIP entry knows its exact size, so more output
// than that means a damaged or hostile entry: `Fail`. A PNG only needs a fixed amount but must still
// reject a damaged tail after it: `Discard` decodes to the end of the stream, checks everything and
// stores nothing past the bound.
enum class Overflow { Fail, Discard };

struct OutputBound {
    std::size_t maxOutput = std::numeric_limits<std::size_t>::max();
    Overflow overflow = Overflow::Fail;
};

// The most output a DEFLATE stream of `inputSize` bytes can produce: a match of 258 bytes takes at
// least two bits. Lets a caller refuse sizes no valid stream of that input could reach.
constexpr std::size_t maxInflatedSize(std::size_t inputSize) {
    return inputSize > std::numeric_limits<std::size_t>::max() / 1032
               ? std::numeric_limits<std::size_t>::max()
               : inputSize * 1032;
}

// The text of every decoding failure below.
inline constexpr const char* damagedDeflateText = "damaged or truncated DEFLATE data";

// Decodes a raw DEFLATE stream. Decoding ends with the block whose final bit is set; bytes after it
// are ignored. Fails for a damaged or truncated stream (a stream that needs bits past the end of
// `input` is truncated) and for one whose output breaks a `Fail` bound.
sys::Result<std::vector<uint8_t>> inflateRaw(std::span<const uint8_t> input, OutputBound bound = {});

// As inflateRaw after a two-byte zlib header that is not examined; the Adler-32 trailer is neither
// read nor checked. Input shorter than two bytes fails.
sys::Result<std::vector<uint8_t>> inflateZlib(std::span<const uint8_t> input, OutputBound bound = {});

// Bytes a fixed output buffer needs past the bound, as room for the decoder to work in.
inline constexpr std::size_t inflateWorkingRoom = 267;

// inflateZlib into a caller's buffer, for output whose size is known beforehand: at most
// buffer.size() - inflateWorkingRoom bytes are kept, output past that fails or is dropped as
// `overflow` says; the result is how many were kept. The buffer's contents past those are
// unspecified. Saves growing (and zero-filling) a vector for large images.
sys::Result<std::size_t> inflateZlibInto(std::span<const uint8_t> input, std::span<uint8_t> buffer,
                                         Overflow overflow);

} // namespace j2me
